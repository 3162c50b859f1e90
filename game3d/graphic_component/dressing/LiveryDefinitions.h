// The car liveries the dressing files define, one table for the process; empty until the
// dressing import fills it.
#pragma once
#include "game3d/graphic_component/dressing/DressingDefinitions.h"
#include "game3d/graphic_component/dressing/LiveryGfxZun.h"

class LiveryDefinitions : public TDressingDefinitions<CLiveryGfxZun> {
public:
    static LiveryDefinitions* GetInstance();
};
