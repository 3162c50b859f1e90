// Draws the objects no other section took, blended with a pulsing grey so that they stand
// out on screen: geometry someone forgot to give a section's property.
#pragma once
#include <vector>

#include "libs/renderlib/sections/ClassIds.h"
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
    // The objects the last frame drew, in the order drawn, of those the section still holds
    // (an object taken out of the world since is left out).
    std::vector<const ZUN::CObject3d*> GetLastDrawn();

private:
    uint32_t m_pulse = 0;
};

} // namespace RenderLib
