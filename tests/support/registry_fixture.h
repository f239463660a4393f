/*
 * Builds on the catalogue fixture with a start configuration whose server folder lies in the
 * temporary folder and whose registry URL points at the test database, then reloads the registry.
 * TearDown puts back the configuration saved first. SaveOrder writes order files of generated
 * positions, and Rows and GoTo read the registry table and move in it.
 */
#pragma once

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "config/start_config.h"
#include "foundation/ole_date.h"
#include "model/order.h"
#include "model/order_files.h"
#include "model/registry_commands.h"
#include "support/catalog_fixture.h"

// The small catalogue with the order storage of a configuration (orders, recycle, archive,
// registry) in the temporary folder, and order files written there.
class TRegistryFixture : public TCatalogFixture
{
protected:
    void SetUp() override
    {
        TCatalogFixture::SetUp();
        // Saved before any change, because the configuration is global and later tests must find
        // it as it was.
        Before = StartConfig();
        TStartConfig& config = WritableStartConfig();
        config.ServerDir = Dir.filePath(QStringLiteral("server"));
        config.DeriveFolders();
        config.RegistryUrl = Server.Url();
        SetOrdersFolder(QString());
        ASSERT_TRUE(QDir().mkpath(config.OrdersDir));
        ASSERT_TRUE(ReloadRegistry(Registry()));
    }
    void TearDown() override
    {
        // Restored before the base TearDown runs, so nothing after this test sees the temporary
        // folders.
        WritableStartConfig() = Before;
        TCatalogFixture::TearDown();
    }

    TTable& Registry() { return Dm.T_OrderList; }
    static QString OrdersDir() { return StartConfig().OrdersDir; }
    static QString InOrders(const QString& name) { return QDir(OrdersDir()).filePath(name); }

    struct TOrderHeader
    {
        QString No;
        QString Customer = QStringLiteral("Иванов");
        QString Object = QStringLiteral("Дом");
        QDate Date = QDate(2026, 12, 1);
        int Positions = 1;
    };
    // An order file of one-piece positions "001", "002", ... priced 100 each; the path.
    QString SaveOrder(const QString& path, const TOrderHeader& header)
    {
        TokfOrder order;
        order.No = header.No;
        order.Customer = header.Customer;
        order.Object = header.Object;
        order.Address = QStringLiteral("ул. Садовая, 1");
        order.Phone = QStringLiteral("123-45-67");
        order.Date = ToOleDate(header.Date);
        order.Currency = 1;
        for (int i = 0; i < header.Positions; ++i) {
            TokfConstruction& position = order.AddPosition();
            // Three digits padded with zeros: the first position gets 001, the twelfth 012.
            position.PosNo = QStringLiteral("%1").arg(i + 1, 3, 10, QLatin1Char('0'));
            position.Name = QStringLiteral("Окно %1").arg(i + 1);
            position.Number = 1;
            position.Price = TMoney::Parse(QStringLiteral("100"));
            // Each width is 100 more than the one before (700, 800, 900 for three positions), so
            // the positions differ; every height is 1400.
            position.BuildOutline({700 + 100 * i, 1400, 0, 0, 0, 0, 0}, 205);
        }
        // The folder of the given path may not exist yet, for example when the path lies outside
        // OrdersDir.
        QDir().mkpath(QFileInfo(path).absolutePath());
        EXPECT_TRUE(order.SaveToFile(path));
        return path;
    }
    QString SaveOrder(const QString& name, const QString& no) { return SaveOrder(InOrders(name), TOrderHeader{no}); }

    // The registry's rows as stored, one field each, in the current order.
    QStringList Rows(const QString& field = QStringLiteral("No")) { return Stored(Registry(), field); }
    bool GoTo(const QString& no) { return GoToRegistryRow(Registry(), no); }

    TStartConfig Before;
};
