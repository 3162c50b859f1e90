/*
 * Finds the race controller once, at construction, and on leaving uses the exit label to decide
 * whether to resume it.
 */
#include "game/flow/states/OL_PauseRaceGameState.h"

#include "game/flow/race/RaceMacroController.h"
#include "game/flow/modules/GameFlowAccess.h"
#include "platform/engine/String.h"

OL_PauseRaceGameState::OL_PauseRaceGameState(IFSMTransitionHandler* handler, const char* name,
                                             CMacroController* owner)
    : OL_LayeredGameViewState(handler, name, owner),
      m_pPausedRace(GameFlow::ResolveController<RaceMacroController>(owner))
{
}

void OL_PauseRaceGameState::OnLeave()
{
    OL_LayeredGameViewState::OnLeave();
    // The pointer is null when the owner leads to no race controller; "BACK" then resumes nothing.
    if (m_pPausedRace && ZUN::EqualsNoCaseAscii(GetExitLabel().view(), "BACK")) m_pPausedRace->ResumeRace();
}
