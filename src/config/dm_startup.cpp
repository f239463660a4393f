/*
 * Wraps a TDM data module for startup. Connect builds it when Create was not called first and
 * shows any warning the connection returns; opening tables and disconnecting do nothing until a
 * data module exists.
 */
#include "config/dm_startup.h"

#include "catalog/data_module.h"
#include "foundation/messages.h"

TDMStartupDatabase::TDMStartupDatabase() = default;
TDMStartupDatabase::~TDMStartupDatabase() = default;

void TDMStartupDatabase::Create() { DM = std::make_unique<TDM>(); }

void TDMStartupDatabase::Connect(const QString& catalogDir, const QString& registryDir, const QString& reportDir)
{
    if (!DM)
        Create();
    if (const QString warning = DM->Connect(catalogDir, registryDir, reportDir, Progress); !warning.isEmpty())
        ShowWarning(warning);
}

void TDMStartupDatabase::OpenCatalogTables()
{
    if (DM)
        DM->OpenCatalogTables(TableOpened);
}

void TDMStartupDatabase::Disconnect()
{
    if (DM)
        DM->Disconnect();
}
