// The current race's participants in roster order, as the HUD's standings and split-time
// providers collect them before they sort.
#pragma once
#include "libs/genericlib/GrowableArray.h"

class CVehicleCfg;

class RaceParticipants {
public:
    // Appends (without clearing first) the current race's participant configurations in
    // roster order; nothing without a current race or settings.
    static void CollectAll(ZUN::CGrowableArray<CVehicleCfg*>& out);
};
