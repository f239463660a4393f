#pragma once

#include <QString>
#include <QStringList>
#include <functional>

// Moving the stores of a configuration onto a PostgreSQL server that several seats share.

// Creates the tables of the catalogue, the order registry and the report list with their indexes
// in the database at the URL, where they are missing. The lines tell what was created.
QStringList InitDatabase(const QString& url);

// Copies the SQLite stores found in the folder (a configuration's root with Catalog, Server/Registry
// and Report, or a folder holding the store files themselves) into the database at the URL: every
// table that holds rows there is refused unless `force`, which empties it first. One transaction:
// all arrives or nothing does; row numbers are kept. `progress` hears each table's name. The lines
// tell how many rows each table received.
QStringList CopyStores(const QString& folder, const QString& url, bool force,
                       const std::function<void(const QString&)>& progress = {});
