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

// Whether the open catalogue holds a system, colour or currency code that a document names.
TKnownCode CatalogCodes();

// Builds the order from a validated document: a fresh currency snapshot, the header, the order's
// pricing context and every position. A failing position stops the build with TError carrying the
// engine's message and the position's number.
void BuildOrder(const TOrderInput& input, const TNewOrderDefaults& defaults, TokfOrder& order);

} // namespace Engine
