/*
 * Polled from OnUpdate, each update goes through the stages in order and returns at the first one
 * that is not ready. The flags remember finished stages, so the one-time work runs once per entry.
 */
#include "game/flow/director/InitPhasePostIntro.h"

#include "game/flow/director/InitPhaseMacroController.h"
#include "game/flow/modules/GameFlowAccess.h"
#include "libs/iolib/RamDrive.h"

void ReleaseStartupRamFiles()
{
    if (CXR_RamDrive* drive = CXR_RamDrive::GetInstance()) drive->UnloadAll();
}

void InitPhasePostIntro::OnEnter()
{
    m_bPreloadRequested = false;
    m_bPostIntroDone = false;
}

void InitPhasePostIntro::OnUpdate()
{
    auto* startup = GameFlow::ResolveController<CInitPhaseMacroController>(GetOwner());
    if (!m_bPostIntroDone) {
        // The flag is written on the worker thread; without a start-up controller there is no load
        // to wait for.
        if (startup && !startup->IsGameDataLoaded()) return;
        if (startup) ReleaseStartupRamFiles();
        // The database is there: the game's records can be saved and loaded from now on.
        CInitPhaseMacroController::RegisterSaveSerializers();
        m_bPostIntroDone = true;
    }
    if (const auto* resources = GameFlow::FindModule<IResources3dModule>(*this))
        m_b3dReady = m_b3dReady || resources->IsMenuSceneReady();
    auto* preload = GameFlow::FindModule<IMenuResourcesPreload>(*this);
    if (!m_bPreloadRequested) {
        // Nothing is latched here, so the next update tries again.
        if (!m_b3dReady || !preload) return;
        ZUN::CGrowableArray<ZUN::CObjectId> contexts;
        contexts.PushBack(ZUN::CObjectId("CONTEXT_COMMON"));
        contexts.PushBack(ZUN::CObjectId("CONTEXT_MENU"));
        preload->PreloadList(contexts, true);
        // An update that requests the preload still reaches the test below and can proceed at once
        // if nothing is loading.
        m_bPreloadRequested = true;
    }
    // Fired every update until the machine switches: the machine takes it once.
    if (m_b3dReady && m_bPreloadRequested && preload && !preload->IsPreloading()) GameFlow::FireLabel(*this, "PROCEED");
}
