/*
 * Fixture for the export tests that builds a small catalogue for each test and points the global
 * settings into a scratch folder. SetUp copies the minimal test catalogue, replaces its
 * Catalog.csv with the articles below, imports it, opens it through TDM, registers the fittings
 * engine, and redirects the export folder and the registry. TearDown clears these shared settings
 * again so later tests start clean. Line builds material-list lines and ReadBytes reads the
 * exported files back.
 */
#pragma once

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

#include "catalog/catalog_import.h"
#include "catalog/data_module.h"
#include "config/start_config.h"
#include "engine/engine_hooks.h"
#include "engine/fittings_engine.h"
#include "model/fittings_calculator.h"
#include "model/mat_list.h"
#include "support/scripted_messages.h"

// A catalogue of a few articles that show the export rules: a name longer than the name column,
// an article cut to length, one without maker's numbers, values with blanks around them, an
// article number longer than its column and one with a third number. The registry is a file of
// the test's own, the export folder lies in the scratch folder.
class TExportTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Every file the fixture makes lives in Dir, so SetUp stops if it could not be created.
        ASSERT_TRUE(Dir.isValid());
        // The registry is redirected to a file in Dir, so remembered requests never carry over
        // between tests.
        qputenv("DIRAVIR_REGISTRY", Path(QStringLiteral("registry.ini")).toLocal8Bit());
        const QString source = Path(QStringLiteral("csv"));
        QDir().mkpath(source);
        for (const QString& name : QDir(QStringLiteral(DIRAVIR_TEST_DATA_DIR "/catalog_min")).entryList(QDir::Files))
            QFile::copy(QStringLiteral(DIRAVIR_TEST_DATA_DIR "/catalog_min/") + name, source + QLatin1Char('/') + name);
        QFile::remove(source + QStringLiteral("/Catalog.csv"));
        QFile catalog(source + QStringLiteral("/Catalog.csv"));
        ASSERT_TRUE(catalog.open(QIODevice::WriteOnly));
        // Each row is one article, with its ID in the tenth column. GEAR has the long name, ROD is
        // sold per metre, BARE has no maker's numbers, PADDED has quoted blanks around its values,
        // LONGART has the long article number and THREE has a third number.
        catalog.write(
            "Article,ProdArticle,ProdArticle2,ProdArticle3,Price,Name,Unit,PriceGrp,Currency,ID,System,UseArticle,Group,"
            "MinTrade,Use,CommonUse,Integer,Virtual,Export\n"
            "G,300010,ZV.10115,,9.75,\"Редуктор поворотно-откидной, FFH 400-599 мм, дорнмасс 15 мм, ручка 200 мм\",шт,"
            "0,1,GEAR,1,1,1,1,1,0,1,0,\n"
            "R,301030,ZV.40100,,4.2,\"Тяга-удлинитель 16х3, резка по длине\",м,0,1,ROD,1,1,1,1,1,0,0,0,\n"
            "B,,,,1,Заглушка без номера,шт,0,1,BARE,1,1,1,1,1,0,1,0,\n"
            "P,\"  P-7  \",\"  P-7/2  \",,1,\"  Винт  \",\" шт \",0,1,PADDED,1,1,1,1,1,0,1,0,\n"
            "L,ABCDEFGHIJKLMNOPQRS,abcdefghijklmnopqrs,,1,Ответная планка,шт,0,1,LONGART,1,1,1,1,1,0,1,0,\n"
            "T,A1-1,A2-1,A3-1,1,Цилиндр,шт,0,1,THREE,1,1,1,1,1,0,1,0,\n");
        catalog.close();
        // The CSV folder is imported into cat before the data module connects to it.
        ImportCatalog(source, Path(QStringLiteral("cat")));
        Dm = std::make_unique<TDM>();
        Dm->ConnectCatalog(Path(QStringLiteral("cat")));
        Dm->OpenCatalogTables();
        Engine::RegisterFittingsEngine();
        WritableStartConfig().ExportDir = Path(QStringLiteral("Export"));
        // Messages are cleared so each test sees only the ones its own export shows.
        TScriptedMessages::Current().Clear();
    }

    void TearDown() override
    {
        // Undoes the global registrations and the export folder, so no state leaks into the next
        // test.
        RegisterFittingsCalculator(nullptr);
        Dm.reset();
        WritableStartConfig().ExportDir.clear();
        qunsetenv("DIRAVIR_REGISTRY");
    }

    QString Path(const QString& name) const { return Dir.filePath(name); }

    // Price and ListPrice are the same, and Cost is price times quantity: price 9.75 and quantity
    // 2 give 19.5. With the default price of 0 the cost is 0.
    static TokfMatListItem Line(const char* id, float quantity, double price = 0)
    {
        TokfMatListItem line;
        line.ID = QString::fromLatin1(id);
        line.Quantity = quantity;
        line.ListPrice = line.Price = TMoney::FromDouble(price);
        line.Cost = line.Price * static_cast<long double>(quantity);
        return line;
    }

    // Returns an empty array when the file cannot be opened, so a missing file compares as empty.
    static QByteArray ReadBytes(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QTemporaryDir Dir;
    std::unique_ptr<TDM> Dm;
};
