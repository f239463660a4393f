#pragma once

#include <QApplication>
#include <QTemporaryDir>
#include <memory>

#include "config/setup.h"
#include "data_catalog/demo_engine_fixture.h"
#include "engine/ui/catalog_combo.h"
#include "model/construction.h"
#include "model/order.h"
#include "model/position_proposal.h"
#include "support/catalog_choice.h"
#include "support/demo_order.h"
#include "support/scripted_messages.h"

// The demo catalogue with the engine, an order with its defaults and settings that let the user
// set a handle height, for the fittings dialog.
class TFittingsFixture : public TDemoEngineTest
{
protected:
    void SetUp() override
    {
        TScriptedMessages::Current().Clear();
        ASSERT_TRUE(Folder.isValid());
        Settings = FilelessSettings(Folder.path());
        Settings->UserDefineHeight = true;
        Settings->DefProfWidth = 70;
        Settings->DefProfThickness = 68;
        InstallSetup(Settings.get());
        SetPricingContext({1, 20, &Rates()});
        GiveDemoDefaults(Order);
    }
    void TearDown() override { InstallSetup(nullptr); }

    // A new position of the order as the position dialog leaves it.
    TokfConstruction& Position(int figure, int objectType = 0, TPositionSizes sizes = {})
    {
        TokfConstruction& p = Order.AddPosition();
        p.PosNo = ProposedPosNo(Order.PositionCount() - 1);
        p.Name = ProposedPositionName(objectType, figure);
        p.Number = 1;
        p.ObjectType = static_cast<std::uint8_t>(objectType);
        p.Arrangement = ArrangementOfFigure(figure);
        p.ProfSys = Order.ProfSys;
        p.FurnSys = Order.FurnSys;
        p.Color = Order.FurnColor;
        p.FalzType = Order.FalzType;
        p.StulpType = Order.StulpType;
        p.OpenType = Order.OpenType;
        p.BuildOutline(ProposeShape(figure, objectType, sizes), Order.DornType);
        return p;
    }

    QTemporaryDir Folder;
    std::unique_ptr<TokfSetup> Settings;
    TokfOrder Order;
};
