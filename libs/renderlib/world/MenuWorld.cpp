#include "libs/renderlib/world/MenuWorld.h"

#include "libs/genericlib/Memory.h"
#include "libs/renderlib/afx/AfxMixer.h"
#include "libs/renderlib/scene/WorldScene.h"
#include "libs/renderlib/sections/WorldRenderSection.h"
#include "libs/renderlib/world/WorldClassTable.h"
#include "platform/render/InstancingLODModel3d.h"

namespace RenderLib {

static ZUN::TRegistrar<ZUN::CWorld, MenuWorld, unsigned int> s_menuWorldClass(MenuWorld::kClassId);

ZUN::CWorld* CreateMenuWorld() { return MemNew<MenuWorld>(); }

MenuWorld::MenuWorld()
{
    RegisterWorldClassId(kClassId, 0);
    m_sceneFile.AddKey("EnvFile", "env", 0);
    m_sceneFile.AddKey("ScnFile0", "bin", 0);
    m_sceneFile.AddKey("RenderPipeFile", "rpl", 0);
    m_sceneFile.AddKey("AfxFlowFile", "afl", 0);
    // The world settings are read by the set-up; without the entry they never loaded.
    m_sceneFile.AddKey("WorldSettings", "xml", 0);
}

MenuWorld::~MenuWorld() = default;

int MenuWorld::Update(float time, float elapsed)
{
    if (CWorldScene* reflection = FindScene(kReflectionSceneId)) reflection->RequestPrecomputedRefresh();
    return Base3dWorld::Update(time, elapsed);
}

int MenuWorld::Render(ZUN::CRenderDevice* device, float time, float elapsed)
{
    if (device) {
        const SceneEnvSettings* env = GetSceneEnvSettings();
        device->SetClearColor(env ? env->m_sSky.BackgroundColorViewport : ZUN::GColor{0, 0, 0, 0});
        if (RenderTargetInterface* targets = GetRenderTargets()) targets->RequestClearOnNextBind();
    }
    if (!m_pStaticSection) {
        // Looked up on the first frame, used from the next.
        m_pStaticSection = FindRenderSection(kStaticSectionId);
    } else {
        ZUN::TManager<ZUN::CObject3d>& objects = m_pStaticSection->GetObjects();
        for (size_t i = 0; i < objects.GetSize(); ++i) {
            ZUN::CObject3d* object = objects.GetAt(i);
            if (object && object->GetClassId() == ZUN::CInstancingLODModel3d::kClassInstancingLODModel)
                static_cast<ZUN::CInstancingLODModel3d*>(object)->PrepareForRendering(device, GetCurrentCamera());
        }
    }
    return Base3dWorld::Render(device, time, elapsed);
}

void MenuWorld::ApplyPendingAfterEffects(const ZUN::GVector3& cameraDirection)
{
    Base3dWorld::ApplyPendingAfterEffects(cameraDirection);
    for (size_t i = 0; i < GetSceneListCount(); ++i) {
        CWorldScene* scene = GetSceneAt(i);
        CXR_AfxMixer* mixer = scene ? scene->GetAfxMixer() : nullptr;
        ZUN::AfterFXBase* effect = mixer ? mixer->GetEffect() : nullptr;
        // The menu's fixed mix: a switch on, two off, one pass, a unit weight with three
        // neutral values, no offset, and the last switch on.
        if (effect) effect->Set(kMixerValues, {1.0f, 0.0f, 0.0f, 1.0f, 1.0f, 0.0f, 0.0f, 1.0f, 0.0f, 1.0f});
    }
}

} // namespace RenderLib
