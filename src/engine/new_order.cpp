#include "engine/new_order.h"

#include "config/setup.h"
#include "engine/param_lookups.h"
#include "model/order.h"
#include "model/pricing.h"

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
    d.ObjectType = s.DefFurnSysGroup == 0 ? 0 : 1;
    d.ProfWidth = s.DefProfWidth;
    d.ProfThickness = s.DefProfThickness;
    return d;
}

TNewOrderDefaults NewOrderDefaults()
{
    TNewOrderDefaults d = SettingsDefaults(Setup());
    d.InnerProfColor = SystemBaseColor(d.ProfSys);
    d.OuterProfColor = d.InnerProfColor;
    d.FurnColor = SystemBaseColor(d.FurnSys);
    return d;
}

void InitNewOrder(TokfOrder& order, const TNewOrderDefaults& defaults)
{
    TakeSnapshot(order.Currencies);
    ApplyOrderHeader(order, TOrderInput{}, defaults);
}

} // namespace Engine
