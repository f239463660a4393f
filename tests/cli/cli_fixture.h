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

    static std::unique_ptr<TTestDatabase> Server;

private:
    static std::unique_ptr<QTemporaryDir> Dir;
};
