// The same pass for the UI's background layer: movies drawn behind a 3D world's models
// show only in worlds that list this section.
#pragma once
#include "libs/plixplayer/PlixRenderSection.h"

class PlixBackgroundRenderSection : public PlixRenderSection {
public:
    static constexpr uint32_t kClassId = 0x4EC230BEu;
    uint32_t GetClassId() const override { return kClassId; }

protected:
    const ZUN::CObjectId& GetLayerId() const override;
};
