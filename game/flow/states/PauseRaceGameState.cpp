/*
 * Decides on leaving the pause page whether the race runs again, by looking up where the exit
 * label leads in the menu machine. The race resumes only for "BACK" and only when the target is
 * not itself a pause state.
 */
#include "game/flow/states/PauseRaceGameState.h"

#include "fsm/MenuFSM.h"
#include "game/flow/race/RaceMacroController.h"
#include "game/flow/modules/GameFlowAccess.h"
#include "platform/engine/String.h"

PauseRaceGameState::PauseRaceGameState(IFSMTransitionHandler* handler, const char* name, CMacroController* owner)
    : LayeredViewState(handler, name, owner), m_pRace(GameFlow::ResolveController<RaceMacroController>(owner))
{
}

bool PauseRaceGameState::LeadsToAnotherPause() const
{
    const auto* flow = dynamic_cast<const MenuFSM*>(GetTransitionHandler());
    if (!flow) return false;
    for (const Transition& transition : GetTransitions()) {
        if (!ZUN::EqualsNoCaseAscii(transition.label.view(), GetExitLabel().view())) continue;
        // The first transition with the exit label decides; a target the flow cannot find gives
        // null, which counts as no pause.
        return dynamic_cast<const PauseRaceGameState*>(flow->FindState(transition.target.view())) != nullptr;
    }
    return false;
}

void PauseRaceGameState::OnLeave()
{
    LayeredViewState::OnLeave();
    // Photo mode's way back leads to the pause page again: the race stays paused under it.
    if (m_pRace && ZUN::EqualsNoCaseAscii(GetExitLabel().view(), "BACK") && !LeadsToAnotherPause())
        m_pRace->ResumeRace();
}
