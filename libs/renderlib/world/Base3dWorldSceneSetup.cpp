// A world set up from a scene description file instead of by race construction.
#include <cstring>

#include "libs/renderlib/scene/RenderTargetManager.h"
#include "libs/renderlib/world/Base3dWorld.h"
#include "libs/zunutils/SceneFile.h"

namespace RenderLib {

void Base3dWorld::CreateScenesFromConfig()
{
    if (!m_pConfiguration) return;
    for (const sWorldSceneXML& scene : m_pConfiguration->Scene)
        CreateSceneFromConfig(scene.Type.c_str(), scene.Type.c_str(), GetCurrentCamera());
}

void Base3dWorld::SetupFromSceneFile(const SceneDescription& description)
{
    // Once per world.
    if (m_pConfiguration) return;
    SceneFile own;
    SceneFile* scene = GetSceneFile();
    if (!scene) {
        own.AddKey("EnvFile", "env", 0);
        own.AddKey("ScnFile0", "bin", 0);
        own.AddKey("RenderPipeFile", "rpl", 0);
        own.AddKey("AfxFlowFile", "afl", 0);
        own.AddKey("WorldSettings", "xml", 0);
        scene = &own;
    }
    // A file that cannot be loaded gives empty values.
    scene->Load(description.sceneFilePath ? description.sceneFilePath : "");
    AttachToEngine(description.engine, RenderTargetManager::GetInstance() ? RenderTargetManager::GetInstance()->GetInterface() : nullptr);
    SetEffectSwitches(description.switches);
    Configure(scene->GetValue("RenderPipeFile"), scene->GetValue("EnvFile"), scene->GetValue("WorldSettings"));
    CreateScenesFromConfig();
}

} // namespace RenderLib
