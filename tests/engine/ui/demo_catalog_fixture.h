#pragma once

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "catalog/catalog_import.h"
#include "catalog/data_module.h"
#include "support/scripted_messages.h"

// The demo catalogue, imported once for the tests of a suite: its complects and articles carry
// the groups that the choosers' trees name.
class DemoCatalogTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        Dir = new QTemporaryDir;
        ImportCatalog(QStringLiteral(DIRAVIR_DATA_DIR "/catalog"), Dir->filePath(QStringLiteral("cat")));
        Dm = new TDM;
        Dm->ConnectCatalog(Dir->filePath(QStringLiteral("cat")));
        Dm->OpenCatalogTables();
    }
    static void TearDownTestSuite()
    {
        delete Dm;
        delete Dir;
        Dm = nullptr;
        Dir = nullptr;
    }
    void SetUp() override { TScriptedMessages::Current().Clear(); }

    static inline QTemporaryDir* Dir = nullptr;
    static inline TDM* Dm = nullptr;
};
