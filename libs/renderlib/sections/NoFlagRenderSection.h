// Draws the objects no other section took (the race's cars and what the race puts on the
// stage): those whose meshes all have effect materials through the shared mesh drawer, as
// any section draws them; the others draw themselves, blended with a pulsing grey so that
// they stand out on screen: geometry someone forgot to give a section's property.
#pragma once
#include <vector>

#include "libs/renderlib/sections/ClassIds.h"
#include "libs/renderlib/sections/SectionDrawItem.h"
#include "libs/renderlib/sections/WRSPlugInInterface.h"
#include "libs/renderlib/sections/WorldRenderSection.h"

namespace RenderLib {

class NoFlagRenderSection : public CWorldRenderSection {
public:
    static constexpr uint32_t kClassId = kSectionNoFlag;

    uint32_t GetClassId() const override { return kClassId; }
    int Render(ZUN::CRenderDevice* device, ZUN::CCamera* camera, const uint32_t* visibility, uint32_t firstIndex,
               float time, float elapsed) override;
    // The grey level of the last frame drawn: 5, 10, ... 250, 0, with a period of 51 frames.
    uint32_t GetPulse() const { return m_pulse; }

private:
    uint32_t m_pulse = 0;
    // This frame's mesh draws (kept between frames for their room).
    std::vector<SectionDrawItem> m_items;
    SectionDrawList m_list;
    std::vector<ZUN::CObject3d*> m_selfDrawn;
};

} // namespace RenderLib
