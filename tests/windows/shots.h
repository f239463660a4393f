#pragma once

// Shot(widget, name) for the window pictures; new pictures are written as DIRAVIR_SHOT bodies
// (support/shots.h), which run only when pictures are asked for.
#include "support/widget_shots.h"
