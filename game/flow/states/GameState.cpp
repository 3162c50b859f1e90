/*
 * Turns events of two controllers into flow labels while the state is current. OnEnter subscribes
 * to both, and OnExit and the destructor unsubscribe through StopListening. m_pRace is the
 * controller the state acts on, while the two "heard" pointers record which subscriptions
 * succeeded. OnUpdate separately brings back a HUD whose restore mark is set.
 */
#include "game/flow/states/GameState.h"

#include "game/flow/race/RaceController.h"
#include "game/flow/race/RaceMacroController.h"
#include "game/flow/modules/GameFlowAccess.h"
#include "game/overprints/OverprintVisibility.h"
#include "libs/gamelib/AbsRace.h"
#include "libs/renderlib/world/Base3dWorld.h"

GameState::GameState(IFSMTransitionHandler* handler, const char* name, CMacroController* owner)
    : DefaultState(handler, name, owner), m_pRace(GameFlow::ResolveController<RaceMacroController>(owner))
{
}

GameState::~GameState() { StopListening(); }

void GameState::OnEnter()
{
    // Drops subscriptions left from an earlier entry before the pointers are overwritten, since
    // the controllers may differ this time.
    StopListening();
    m_pRace = GameFlow::ResolveController<RaceMacroController>(GetOwner());
    if (m_pRace && m_pRace->AddObserver(this)) m_pHeardRace = m_pRace;
    RaceController* controller = RaceController::GetInstance();
    if (controller && controller->AddObserver(this)) m_pHeardController = controller;
}

void GameState::OnExit() { StopListening(); }

void GameState::OnUpdate()
{
    // The mark makes the restore happen once: it is cleared below, so later frames return here.
    if (!Overprints::IsRestoreMarkSet() || Overprints::GetShowCount() > 0 || !CurrentRace.Get()) return;
    // A race without a world of its own (headless) counts as drawing.
    const RenderLib::Base3dWorld* world = RaceMacroController::WorldOf(CurrentRace.Get());
    if (world && !(world->GetEnabled() & ZUN::kWorldRender)) return;
    Overprints::IncrementOnlineModalCount(true);
    Overprints::SetRestoreMark(false);
}

void GameState::StopListening()
{
    if (m_pHeardRace) m_pHeardRace->RemoveObserver(this);
    // The race controller is only told when it is still the one running.
    if (m_pHeardController && m_pHeardController == RaceController::GetInstance())
        m_pHeardController->RemoveObserver(this);
    m_pHeardRace = nullptr;
    m_pHeardController = nullptr;
}

void GameState::OnNotify(IObject* source, int32_t event, uintptr_t)
{
    if (!source) return;
    if (m_pRace && source == static_cast<IObject*>(m_pRace)) {
        if (event == RaceMacroController::kEventShowFinish) GameFlow::FireLabel(*this, "GOTO_FINISH_LINE");
        else if (event == RaceMacroController::kEventPlayerWrecked) m_pRace->StartWreckSequence();
        else if (event == RaceMacroController::kEventWreckSequenceOver) GameFlow::FireLabel(*this, "GOTO_WRECK");
        else if (event == RaceMacroController::kEventControllerGone) m_pRace = m_pHeardRace = nullptr;
        return;
    }
    // The null check at the top matters here: without it a null source would equal a missing race
    // controller.
    if (source != static_cast<IObject*>(RaceController::GetInstance())) return;
    const CAbsRace* race = CurrentRace.Get();
    if (event == RaceController::kEventPauseRequest) {
        // A missing race does not block a pause, whereas the rewind branch requires one.
        if (race && (race->HasEnded() || race->IsOverSent())) return;
        // The label depends on PauseRace returning true, so a refused pause leaves the flow where
        // it is.
        if (m_pRace && m_pRace->PauseRace()) GameFlow::FireLabel(*this, "GOTO_PAUSE");
    } else if (event == RaceController::kEventRewindRequest) {
        if (!race || race->IsOnline() || !m_pRace) return;
        m_pRace->BeginRewind();
        GameFlow::FireLabel(*this, "GOTO_REWIND");
    }
}
