#pragma once

#include <QString>
#include <QStringList>
#include <functional>

// What an import did: one line per imported table ("FrnArt: 1234"), warnings about columns the
// schema does not know, and the catalogue tables that the source folder lacks.
struct TImportReport
{
    QStringList Tables;
    QStringList Warnings;
    QStringList Missing;
    int Imported = 0;
};

// Called before each table with its name, its number (from 0) and the number of tables found.
using TImportProgress = std::function<void(const QString& table, int index, int count)>;

// What an import does when the folder lacks catalogue tables. A catalogue without one of them
// fails in every build, so an import refuses it; only the maker's folder of Paradox tables that
// the start-up imports is taken as it is, as it was opened before: each table that is missing is
// then reported when the tables are opened, and the others work.
enum class TMissingTables { Refuse, Report };

// Imports every catalogue table of `fromDir`, as a Paradox file (<table>.DB, any letter case) or
// as <table>.csv, into Catalog.sqlite in `toDir`. All or nothing: the new store is built beside
// the old one and replaces it only when every table went in whole, so any failure leaves the
// previous catalogue as it was and no file of the new one behind. It fails, with TError naming
// the file (and the line, for CSV), on a missing table (see TMissingTables), a table given both
// as .DB and as .csv, a missing key column, a row with more or fewer values than the header, a
// last line without its line break (a file cut short), text that is not UTF-8 or holds a zero
// or a CR alone, a value that does not fit its column, and an unreadable or damaged file.
// `codepage` is used for Paradox tables whose header names none (0: Windows-1251).
TImportReport ImportCatalog(const QString& fromDir, const QString& toDir, int codepage = 0,
                            const TImportProgress& progress = {}, TMissingTables missing = TMissingTables::Refuse);

// True when the folder holds Paradox catalogue tables but no Catalog.sqlite yet: the start-up
// imports such a folder before it connects.
bool CatalogNeedsImport(const QString& catalogDir);
