#pragma once

#include <QString>

class TTable;

// How a grid shows a catalogue column: its title and its width in characters.
struct TFieldDisplay
{
    QString Label;
    int Width = 10;
};

// The title is the column's caption in the catalogue where it has one, else a Russian name for
// the columns every table shares (code, name, group), else the field name. The width is the
// field's natural one (a text column's capacity, a number's usual digits), at most 40 characters
// so that a long name column does not push the others out of sight.
TFieldDisplay FieldDisplay(TTable& table, const QString& field);
