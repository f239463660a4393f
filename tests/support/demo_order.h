#pragma once

#include <QString>
#include <memory>

#include "config/setup.h"
#include "model/order.h"

// Settings read from a folder without a settings file: every value at its default.
inline std::unique_ptr<TokfSetup> FilelessSettings(const QString& folder)
{
    TStartConfig config;
    config.CatalogDir = folder;
    return std::make_unique<TokfSetup>(config);
}

// An order's defaults for new positions, codes of the demo catalogue: system Зеравед Классик with
// keeper system K9 and silver decor, rebate 12/20-9, backset 25 mm, an overlapping mullion, the
// ordinary opening and the classic window handle, PVC.
inline void GiveDemoDefaults(TokfOrder& order)
{
    order.ProfSys = QStringLiteral("K9");
    order.FurnSys = QStringLiteral("100");
    order.FurnColor = QStringLiteral("SR");
    order.Handle = QStringLiteral("H100-OK");
    order.FalzType = 101;
    order.DornType = 203;
    order.StulpType = 301;
    order.OpenType = 401;
    order.Material = 1;
}
