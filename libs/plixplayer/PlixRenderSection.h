// A pass of a 3D world that draws the UI's front layer at its place among the world's
// sections, in screen space over the whole target, and gives the scene camera back after.
#pragma once
#include <cstdint>

#include "libs/genericlib/ObjectId.h"
#include "libs/renderlib/sections/WorldRenderSection.h"

namespace UI {
class MT_Renderer;
}

class PlixRenderSection : public RenderLib::CWorldRenderSection {
public:
    static constexpr uint32_t kClassId = 0x63FCDDE2u;

    PlixRenderSection() = default;
    ~PlixRenderSection() override;
    uint32_t GetClassId() const override { return kClassId; }

    // Looks its layer up in the 2D manager (which must exist by then) and makes the section
    // camera spanning the virtual UI size; 1.
    int Initialize(ZUN::CRenderDevice* device, ZUN::CThreadManager* threads, RenderLib::Base3dWorld* world) override;
    // Draws the layer with the section camera, then restores the scene camera; 1.
    int Render(ZUN::CRenderDevice* device, ZUN::CCamera* camera, const uint32_t* visibility, uint32_t firstIndex,
               float time, float elapsed) override;
    bool HasTrait() const override { return false; }

    UI::MT_Renderer* GetLayer() const { return m_pLayer; }
    ZUN::CCamera* GetSectionCamera() const { return m_pCamera; }

protected:
    virtual const ZUN::CObjectId& GetLayerId() const;

private:
    ZUN::CCamera* m_pCamera = nullptr;
    UI::MT_Renderer* m_pLayer = nullptr;
};
