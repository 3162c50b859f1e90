#include "game/flow/states/PauseRaceGameState.h"

#include "game/flow/race/RaceMacroController.h"
#include "game/flow/states/GameFlowAccess.h"
#include "platform/engine/String.h"

PauseRaceGameState::PauseRaceGameState(IFSMTransitionHandler* handler, const char* name, CMacroController* owner)
    : LayeredViewState(handler, name, owner), m_pRace(GameFlow::ResolveController<RaceMacroController>(owner))
{
}

void PauseRaceGameState::OnLeave()
{
    LayeredViewState::OnLeave();
    if (m_pRace && ZUN::EqualsNoCaseAscii(GetExitLabel().view(), "BACK")) m_pRace->ResumeRace();
}
