/*
 * Turns changes to a scene into commands whose Execute forwards to one scene method, skipping the
 * call when the scene pointer is null. The base class references the scene on construction and
 * releases it on destruction, so the scene outlives a waiting command. The main command differs
 * from the others: its Execute returns false, and its two phases drive UpdatePhase and
 * RenderPhase.
 */
#include "libs/renderlib/scene/WorldSceneCommands.h"

#include "libs/genericlib/CountedRef.h"

namespace RenderLib {

SceneCommandBase::SceneCommandBase(CWorldScene* scene) : m_pScene(scene) { ZUN::ObjectRef::AddRef(m_pScene); }

SceneCommandBase::~SceneCommandBase() { ReleaseCountedRef(m_pScene); }

CWorldScene::SetCameraCmd::SetCameraCmd(CWorldScene* scene, ZUN::CCamera* camera)
    : SceneCommandBase(scene), m_pCamera(camera)
{
    // The base destructor releases the scene alone, so this reference needs its own release in the
    // destructor below.
    ZUN::ObjectRef::AddRef(m_pCamera);
}

CWorldScene::SetCameraCmd::~SetCameraCmd() { ReleaseCountedRef(m_pCamera); }

bool CWorldScene::SetCameraCmd::Execute()
{
    if (m_pScene) m_pScene->TakeCamera(m_pCamera);
    return true;
}

// The descriptions are copied into the command, so the caller's array may change or go away before
// Execute runs.
CWorldScene::AddWRSectionsCmd::AddWRSectionsCmd(CWorldScene* scene, const ZUN::CGrowableArray<SceneEntryDesc>& descs)
    : SceneCommandBase(scene), m_descs(descs)
{
}

bool CWorldScene::AddWRSectionsCmd::Execute()
{
    if (m_pScene) m_pScene->AppendEntries(m_descs);
    return true;
}

CWorldScene::SetWRSEnabledCmd::SetWRSEnabledCmd(CWorldScene* scene, uint32_t index, uint32_t flags)
    : SceneCommandBase(scene), m_index(index), m_flags(flags)
{
}

bool CWorldScene::SetWRSEnabledCmd::Execute()
{
    if (m_pScene) m_pScene->ApplyEntryFlags(m_index, m_flags);
    return true;
}

bool CWorldScene::InitObjectVisibilityTestCmd::Execute()
{
    if (m_pScene) m_pScene->InitObjectVisibilityTest();
    return true;
}

bool CWorldScene::WorldSceneMainCmd::Execute()
{
    if (m_pScene) m_pScene->SyncPhase();
    return false;
}

void CWorldScene::WorldSceneMainCmd::OnPhase1()
{
    if (m_pScene) m_pScene->UpdatePhase();
}

void CWorldScene::WorldSceneMainCmd::OnPhase2()
{
    if (m_pScene) m_pScene->RenderPhase();
}

} // namespace RenderLib
