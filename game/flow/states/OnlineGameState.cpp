/*
 * Handles the race events that differ online and passes the rest to GameState. The results-in
 * event just stamps the time and sets a flag; OnUpdate then polls until the end scene's length has
 * passed and finishes the race. Stamp and comparison both use m_clock, so they share one time
 * base.
 */
#include "game/flow/states/OnlineGameState.h"

#include <chrono>

#include "game/flow/race/RaceController.h"
#include "game/flow/race/RaceMacroController.h"
#include "game/flow/modules/GameFlowAccess.h"
#include "libs/gamelib/AbsRace.h"

OnlineGameState::OnlineGameState(IFSMTransitionHandler* handler, const char* name, CMacroController* owner)
    : GameState(handler, name, owner)
{
}

uint64_t OnlineGameState::SteadyMicros()
{
    using namespace std::chrono;
    // A steady clock keeps changes of the system time from stretching or cutting the wait.
    return uint64_t(duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count());
}

void OnlineGameState::OnNotify(IObject* source, int32_t event, uintptr_t argument)
{
    if (!source) return;
    RaceMacroController* race = GetRaceController();
    if (race && source == static_cast<IObject*>(race)) {
        if (event == RaceMacroController::kEventResultsIn) {
            m_bFinishPending = true;
            // A further results-in event during the wait restarts it from the new time.
            m_uiFinishStart = m_clock();
            return;
        }
        if (event == RaceMacroController::kEventShowFinish) return;
    } else if (source == static_cast<IObject*>(RaceController::GetInstance()) &&
               event == RaceController::kEventPauseRequest) {
        const CAbsRace* current = CurrentRace.Get();
        if (current && current->IsOnline() && (current->HasEnded() || current->IsOverSent())) return;
        // The label depends on PauseRace returning true, so the flow does not go to the pause when
        // the race refuses it.
        if (race && race->PauseRace()) GameFlow::FireLabel(*this, "GOTO_PAUSE");
        return;
    }
    GameState::OnNotify(source, event, argument);
}

void OnlineGameState::OnUpdate()
{
    GameState::OnUpdate();
    if (!m_bFinishPending) return;
    const uint64_t now = m_clock();
    // A reading earlier than the stamp counts as 0 instead of wrapping to a huge unsigned value.
    const uint64_t elapsed = now >= m_uiFinishStart ? now - m_uiFinishStart : 0;
    // Strictly longer than the scene: at exactly its length the scene still plays.
    if (elapsed <= m_uiEndSceneMicros) return;
    // Cleared first, so each wait finishes once; the race handles its end before the label is
    // fired.
    m_bFinishPending = false;
    if (RaceMacroController* race = GetRaceController()) race->OnRaceOver();
    GameFlow::FireLabel(*this, "FINISHED");
}
