// The sponsors the dressing files define, one table for the process; empty until the
// dressing import fills it.
#pragma once
#include "game3d/graphic_component/dressing/DressingDefinitions.h"
#include "game3d/graphic_component/dressing/SponsorGfxZun.h"

class SponsorDefinitions : public TDressingDefinitions<CSponsorGfxZun> {
public:
    static SponsorDefinitions* GetInstance();
};
