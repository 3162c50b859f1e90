/*
 * Runs the race's teardown as a step machine: each update performs at most one step, and m_iStep
 * names the next one. Steps that wait for something, such as the world's switch-off, the purge or
 * a preload, keep their number until the condition holds. Without a race controller its steps are
 * passed over, so the phase still reaches "PROCEED". The nested writer hands the task id to the
 * next state.
 */
#include "game/flow/states/RaceExitPhase.h"

#include "game/flow/race/RaceMacroController.h"
#include "game/flow/modules/GameFlowAccess.h"
#include "game3d/resources/QEL_GraphicResourceManager.h"
#include "game3d/resources/ResourcesManager.h"
#include "libs/gamelib/AbsRace.h"
#include "libs/genericlib/MetadataProperty.h"
#include "libs/renderlib/world/Base3dWorld.h"

RaceExitPhase::RaceExitPhase(IFSMTransitionHandler* handler, const char* name, CMacroController* owner)
    : SavedState(handler, name, owner), m_pRace(GameFlow::ResolveController<RaceMacroController>(owner))
{
}

void RaceExitPhase::Enter()
{
    SavedState::Enter();
    m_pRace = GameFlow::ResolveController<RaceMacroController>(GetOwner());
    // Only the step is reset; a frame wait still pending is counted down before step 0 runs.
    m_iStep = 0;
}

void RaceExitPhase::Update()
{
    if (m_uiFrameWait > 0) {
        --m_uiFrameWait;
        // A waiting frame skips the base class's update as well as the step.
        return;
    }
    RunStep();
    SavedState::Update();
}

void RaceExitPhase::RunStep()
{
    switch (m_iStep) {
    case 0: m_iStep = 1; break;
    case 1:
        if (CAbsRace* race = CurrentRace.Get()) {
            race->SetPaused(true, 3);
            if (RenderLib::Base3dWorld* world = RaceMacroController::WorldOf(race)) world->SetEnabledAll(ZUN::kWorldDisabled);
        }
        m_iStep = 2;
        break;
    case 2: {
        // The switch-off takes effect at the world's next synchronisation.
        RenderLib::Base3dWorld* world = RaceMacroController::WorldOf(CurrentRace.Get());
        if (!world || world->GetEnabled() == ZUN::kWorldDisabled) m_iStep = 3;
        break;
    }
    case 3:
        if (m_pRace) m_pRace->ExitRace();
        m_iStep = 4;
        break;
    case 4: {
        // Each pass may free what kept others alive: the phase stays while passes free any.
        ResourcesManager& files = m_pPurgeTarget ? *m_pPurgeTarget
                                                 : ResourceManagement::QEL_GraphicResourceManager::GetInstance()
                                                       .GetResourcesManager();
        // One pass runs per update, so passes that free 5, 2 and then 0 files take three updates.
        if (files.PurgeUnused() == 0) m_iStep = 5;
        break;
    }
    case 5:
        if (m_pRace) m_pRace->ReleaseUnshownContexts();
        // Step 5 on update 6 sets 2, updates 7 and 8 count it down, and step 6 runs on update 9.
        m_uiFrameWait = 2;
        m_iStep = 6;
        break;
    case 6:
        if (m_pRace) m_pRace->PreloadRaceContext();
        m_iStep = 7;
        break;
    case 7:
        if (!m_pRace || !m_pRace->IsPreloadBusy()) m_iStep = 8;
        break;
    case 8:
        if (m_pRace) m_pRace->PreloadMenuContexts();
        m_iStep = 9;
        break;
    case 9:
        if (!m_pRace || !m_pRace->IsPreloadBusy()) m_iStep = kStepDone;
        break;
    default: GameFlow::FireLabel(*this, "PROCEED"); break;
    }
}

void RaceExitPhase::OutputWriter::DeclareOutputPackage(DataPackageBuilder& builder)
{
    ZUN::Metadata::Property member;
    // The name declared here has to match the one FillOutputPackage sets, hence the shared
    // constant.
    builder.AddMember(ZUN::Metadata::Property::InitInt(member, kTaskIdMember));
}

void RaceExitPhase::OutputWriter::FillOutputPackage(DataPackage& package)
{
    package.SetValue(kTaskIdMember, &m_phase.m_iTaskId);
}
