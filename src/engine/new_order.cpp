/*
 * Fills in a new order's defaults, first from the settings and then from the base colours of the
 * systems named there. It starts orders by taking a currency snapshot and then applying the
 * header. CatalogCodes gives a checker for the codes a document names. BuildOrder builds a whole
 * order from a validated document, sets up the pricing context and builds each position, tagging
 * any failure with the position's number.
 */
#include "engine/new_order.h"

#include "catalog/data_module.h"
#include "config/setup.h"
#include "engine/param_lookups.h"
#include "foundation/error.h"
#include "model/order.h"
#include "model/pricing.h"
#include "platform/db/table.h"

namespace Engine {

TNewOrderDefaults SettingsDefaults(const TokfSetup& s)
{
    TNewOrderDefaults d;
    d.ProfSys = s.DefProfSys;
    d.FurnSys = s.DefFurnSys;
    d.Handle = s.DefHandle;
    d.FalzType = s.DefFalzType;
    d.DornType = s.DefDornType;
    d.StulpType = s.DefStulpFalzType;
    d.OpenType = s.DefFlugelType;
    d.Material = s.DefMaterial;
    d.Currency = s.CurCurrency;
    d.PriceGroupNo = s.PriceGrpNo;
    d.NDSTax = s.NDSTax;
    d.TotalNDS = s.TotalNDS;
    d.ShowIncludingNDS = s.ShowIncludingNDS;
    // A group of 0 gives object type 0, and any other group, 3 for example, gives 1.
    d.ObjectType = s.DefFurnSysGroup == 0 ? 0 : 1;
    d.ProfWidth = s.DefProfWidth;
    d.ProfThickness = s.DefProfThickness;
    return d;
}

TNewOrderDefaults NewOrderDefaults()
{
    TNewOrderDefaults d = SettingsDefaults(Setup());
    // The outer profile colour copies the inner one; a system unknown to the catalogue gives an
    // empty colour.
    d.InnerProfColor = SystemBaseColor(d.ProfSys);
    d.OuterProfColor = d.InnerProfColor;
    d.FurnColor = SystemBaseColor(d.FurnSys);
    return d;
}

void InitNewOrder(TokfOrder& order, const TNewOrderDefaults& defaults)
{
    // The snapshot is taken before the header is applied, so the header is set against the rates
    // of this moment.
    TakeSnapshot(order.Currencies);
    ApplyOrderHeader(order, TOrderInput{}, defaults);
}

TKnownCode CatalogCodes()
{
    // Each call of the checker reads whichever data module is current at that moment, not the
    // engine's catalogue. A currency code is compared as an integer, and text that does not parse
    // as a number becomes 0.
    return [](TCatalogCode kind, const QString& code) {
        TDM& dm = *TDM::Current();
        switch (kind) {
        case TCatalogCode::FurnSys: return dm.T_SysList.Locate(QStringLiteral("ID"), code);
        case TCatalogCode::ProfSys: return dm.T_SysProf.Locate(QStringLiteral("SchlSysID"), code);
        case TCatalogCode::Color: return dm.T_Color.Locate(QStringLiteral("Color"), code);
        case TCatalogCode::Currency: return dm.T_Currency.Locate(QStringLiteral("ID"), code.toInt());
        }
        // Reached only for a kind value outside the four handled cases.
        return false;
    };
}

void BuildOrder(const TOrderInput& input, const TNewOrderDefaults& defaults, TokfOrder& order)
{
    TakeSnapshot(order.Currencies);
    ApplyOrderHeader(order, input, defaults);
    // The context is set before any position is built, so each BuildPosition runs under this
    // order's currency, tax rate and rate snapshot.
    SetPricingContext({order.Currency, order.NDSTax, &order.Currencies});
    for (const TPositionInput& in : input.Positions) {
        TokfConstruction& position = order.AddPosition();
        try {
            BuildPosition(position, in);
        } catch (const std::exception& e) {
            // Keeps the engine's message and appends the position number on a new line, so the
            // first failing position ends the whole build.
            throw TError(QStringLiteral("%1\r\n[Позиция: %2]").arg(ErrorText(e), in.PosNo));
        }
    }
}

} // namespace Engine
