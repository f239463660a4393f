#pragma once

#include "model/order_json.h"

class TokfOrder;
class TokfSetup;

namespace Engine {

// What a new order takes from the settings alone (no colours).
TNewOrderDefaults SettingsDefaults(const TokfSetup& setup);
// The settings' defaults with the base colours of the profile and fittings systems from the
// catalogue.
TNewOrderDefaults NewOrderDefaults();

// A new order's header from the defaults and a snapshot of the current currency rates.
void InitNewOrder(TokfOrder& order, const TNewOrderDefaults& defaults);

} // namespace Engine
