#pragma once

#include <QByteArray>
#include <QDate>
#include <QString>

#include "export/export_format.h"

class TokfMatList;
struct TokfMatListItem;

// The header of a request as both text formats print it.
struct TRequestHeader
{
    QString FirmID;
    QString FirmName;
    int OrderNo = 0;
    QString OrderName;
    QDate OrderDate;
};

// The fixed-width text requests of the two dealers ("ТБМ Навигатор" and "Ворне Бела"): the five
// header lines, the column table and the signature line, in Windows-1251 with CR LF after every
// line. The Vorne request lists the lines by article name and adds four price columns.
//
// Appends the request to `out` line by line. An article missing from the catalogue raises the
// look-up's message, and `out` then holds the lines before the one that failed.
void WriteTextRequest(TExportFormat format, const TRequestHeader& header, const TokfMatList& list,
                      QByteArray& out);

// One item line without its line break (77 characters for TBM, 145 for Vorne). Raises on a
// missing article.
QString TextRequestItem(TExportFormat format, const TokfMatListItem& line);
// A quantity as the requests count it: rounded to a whole number, halves away from zero.
QString WholeQuantity(double quantity);
