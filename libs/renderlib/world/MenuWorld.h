// The world behind the front-end menus: set up from the menu's scene description file, it
// asks its reflection scene to refresh every frame, clears the picture to the sky's
// background colour, prepares the instancing models of its static section and keeps the
// effect mixer of every scene at fixed values.
#pragma once
#include <cstdint>

#include "libs/renderlib/world/Base3dWorld.h"
#include "libs/zunutils/SceneFile.h"

namespace RenderLib {

class CWorldRenderSection;

class MenuWorld : public Base3dWorld {
public:
    static constexpr uint32_t kClassId = 0x92D81390u;
    static constexpr uint64_t kStaticSectionId = ZUN::Hash64("Static", 6);
    static constexpr uint64_t kReflectionSceneId = ZUN::Hash64("Reflection", 10);
    // The setter name under which the fixed mixer values are recorded on the mixer effect.
    static constexpr const char* kMixerValues = "MenuFixedMixerValues";

    MenuWorld();
    ~MenuWorld() override;
    uint32_t GetClassId() const override { return kClassId; }
    int Initialize() override { return Base3dWorld::Initialize(); }
    int Update(float time, float elapsed) override;
    int Render(ZUN::CRenderDevice* device, float time, float elapsed) override;
    void ApplyPendingAfterEffects(const ZUN::GVector3& cameraDirection) override;
    SceneFile* GetSceneFile() override { return &m_sceneFile; }

    CWorldRenderSection* GetStaticSection() const { return m_pStaticSection; }

private:
    CWorldRenderSection* m_pStaticSection = nullptr;
    SceneFile m_sceneFile;
};

// The registered creator of menu worlds (class id 0x92D81390); null when allocation fails.
ZUN::CWorld* CreateMenuWorld();

} // namespace RenderLib
