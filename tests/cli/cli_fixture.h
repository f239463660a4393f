#pragma once

#include <gtest/gtest.h>

#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

#include "support/test_database.h"

// diravir-cli run as a process on a demo configuration registered in a temporary registry; its
// order registry on PostgreSQL when the tests run beside a server.
struct TCliRun
{
    int Exit = -1;
    QString Out;
    QString Err;
};

class CliTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();

    // With `standardOutput`, the program's standard output goes to that file (such as /dev/full);
    // with `registry`, that registry file in place of the suite's.
    static TCliRun Run(const QStringList& args, const QString& standardOutput = {}, const QString& registry = {});
    // A file in the suite's work folder.
    static QString Work(const QString& name);
    static QString WriteFile(const QString& name, const QByteArray& bytes);
    static QString ReferenceOrder(const QString& name);
    static QJsonObject ParseJson(const QString& text);
    // The total with VAT a customer document prints, worked out from "order show --json" in
    // kopecks: each included position's price rounded to kopecks, times its count, summed; the VAT
    // from that sum rounded to kopecks; halves away from zero.
    static double PrintedTotal(const QJsonObject& order);
    // The printed total of "order matlist --json": each line's price rounded to kopecks, times its
    // quantity, rounded to kopecks, summed.
    static double PrintedListTotal(const QJsonObject& list);

    static std::unique_ptr<TTestDatabase> Server;

private:
    static std::unique_ptr<QTemporaryDir> Dir;
};
