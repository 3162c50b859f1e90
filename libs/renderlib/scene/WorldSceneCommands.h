// The deferred changes of a scene, run at the synchronisation point by the world's scene
// command manager. Each holds a reference to its scene and to what it carries.
#pragma once
#include "libs/genericlib/GrowableArray.h"
#include "libs/renderlib/scene/WorldScene.h"
#include "libs/zunutils/ThreadCommand.h"

namespace RenderLib {

class SceneCommandBase : public CThreadCommand {
public:
    explicit SceneCommandBase(CWorldScene* scene);
    ~SceneCommandBase() override;

protected:
    CWorldScene* m_pScene;
};

class CWorldScene::SetCameraCmd : public SceneCommandBase {
public:
    SetCameraCmd(CWorldScene* scene, ZUN::CCamera* camera);
    ~SetCameraCmd() override;
    bool Execute() override;

private:
    ZUN::CCamera* m_pCamera;
};

class CWorldScene::AddWRSectionsCmd : public SceneCommandBase {
public:
    AddWRSectionsCmd(CWorldScene* scene, const ZUN::CGrowableArray<SceneEntryDesc>& descs);
    bool Execute() override;

private:
    ZUN::CGrowableArray<SceneEntryDesc> m_descs;
};

class CWorldScene::SetWRSEnabledCmd : public SceneCommandBase {
public:
    SetWRSEnabledCmd(CWorldScene* scene, uint32_t index, uint32_t flags);
    bool Execute() override;

private:
    uint32_t m_index;
    uint32_t m_flags;
};

class CWorldScene::InitObjectVisibilityTestCmd : public SceneCommandBase {
public:
    using SceneCommandBase::SceneCommandBase;
    bool Execute() override;
};

// Persistent: the scene's synchronisation work (never finished) and its two phases.
class CWorldScene::WorldSceneMainCmd : public SceneCommandBase {
public:
    using SceneCommandBase::SceneCommandBase;
    bool Execute() override;
    void OnPhase1() override;
    void OnPhase2() override;
};

} // namespace RenderLib
