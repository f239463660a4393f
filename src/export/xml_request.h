#pragma once

#include <QByteArray>
#include <QDate>
#include <QString>

class TokfMatList;

// The header of the XML request.
struct TXmlRequestHeader
{
    QString FileName; // the export file's name without its folder
    QString CustomerID;
    QString Customer;
    int No = 0;
    QString OrderList;
    QString Comment;
    QDate Date;
};

// The dealer's XML request: an "Order" root with a "Property" header and an "ItemList" of one
// "Item" per material line, every value an attribute. The declaration names no encoding, so the
// document is UTF-8; lines end with CR LF.
//
// Writes the whole document into `out`. An article missing from the catalogue raises the
// look-up's message after `out` received a well-formed document with the items before it.
void WriteXmlRequest(const TXmlRequestHeader& header, const TokfMatList& list, QByteArray& out);
