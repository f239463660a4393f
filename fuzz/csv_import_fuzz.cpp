// Imports a catalogue folder whose one table comes from arbitrary bytes, as "import" does with a
// folder of CSV files. The first byte chooses the table; the rest is its CSV file, the other
// tables are the small test catalogue's. Damaged input may only fail with TError, and a failed
// import must leave the previous catalogue and no file of the new one.
// Seeds: fuzz/corpus/csv_import, the test catalogue's tables with their table's byte in front.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdlib>

#include "catalog/catalog_import.h"
#include "catalog/catalog_schema.h"
#include "foundation/error.h"

namespace {

// The test catalogue beside this file, copied once into a work folder on a memory file system
// where there is one.
struct TWork
{
    QTemporaryDir Dir{QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm/csv_fuzz_XXXXXX") : QString()};
    QString Source = Dir.filePath(QStringLiteral("src"));
    QString Target = Dir.filePath(QStringLiteral("cat"));
    QByteArray Previous;

    TWork()
    {
        const QDir from(QStringLiteral(DIRAVIR_FUZZ_CATALOG));
        QDir().mkpath(Source);
        for (const QString& f : from.entryList(QDir::Files))
            QFile::copy(from.filePath(f), QDir(Source).filePath(f));
        ImportCatalog(Source, Target);
        QFile store(QDir(Target).filePath(QString::fromLatin1(CatalogStoreFile)));
        store.open(QIODevice::ReadOnly);
        Previous = store.readAll();
    }
};

TWork& Work()
{
    static TWork work;
    return work;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    TWork& work = Work();
    const QList<TTableDef>& tables = CatalogTableDefs();
    const TTableDef& table = tables.at(data[0] % tables.size());
    const QString path = QDir(work.Source).filePath(table.Name + QStringLiteral(".csv"));
    QFile original(path);
    original.open(QIODevice::ReadOnly);
    const QByteArray kept = original.readAll();
    original.close();
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        file.write(reinterpret_cast<const char*>(data + 1), static_cast<qint64>(size - 1));
    }
    bool imported = false;
    try {
        ImportCatalog(work.Source, work.Target);
        imported = true;
    } catch (const TError&) {
    }
    if (!imported) {
        QFile store(QDir(work.Target).filePath(QString::fromLatin1(CatalogStoreFile)));
        store.open(QIODevice::ReadOnly);
        if (store.readAll() != work.Previous || !QDir(work.Target).entryList({QStringLiteral("*.new*")}, QDir::Files).isEmpty())
            std::abort();
    }
    {
        QFile file(path);
        file.open(QIODevice::WriteOnly | QIODevice::Truncate);
        file.write(kept);
    }
    if (imported) {
        // Back to the test catalogue for the next run.
        ImportCatalog(work.Source, work.Target);
        QFile store(QDir(work.Target).filePath(QString::fromLatin1(CatalogStoreFile)));
        store.open(QIODevice::ReadOnly);
        work.Previous = store.readAll();
    }
    return 0;
}
