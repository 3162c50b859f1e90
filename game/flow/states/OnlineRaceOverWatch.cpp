/*
 * Ties a page state to the end of the race, found either by a check in Start or by the
 * controller's results event; both go through Finish. Start and Stop must be paired with the
 * state's entry and exit.
 */
#include "game/flow/states/OnlineRaceOverWatch.h"

#include "game/flow/race/RaceMacroController.h"
#include "game/flow/modules/GameFlowAccess.h"
#include "libs/gamelib/AbsRace.h"

void OnlineRaceOverWatch::Start(CMacroController* owner)
{
    Stop();
    m_pRace = GameFlow::ResolveController<RaceMacroController>(owner);
    const CAbsRace* race = CurrentRace.Get();
    if (race && (race->HasEnded() || race->IsOverSent())) Finish();
    if (m_pRace && m_pRace->AddObserver(this)) m_pHeard = m_pRace;
}

void OnlineRaceOverWatch::Stop()
{
    if (m_pHeard) m_pHeard->RemoveObserver(this);
    m_pHeard = nullptr;
}

void OnlineRaceOverWatch::OnNotify(IObject* source, int32_t event, uintptr_t)
{
    if (!m_pRace || source != static_cast<IObject*>(m_pRace)) return;
    if (event == RaceMacroController::kEventResultsIn) {
        Finish();
    } else if (event == RaceMacroController::kEventControllerGone) {
        // Both pointers are dropped without RemoveObserver, so a later Stop does not call into a
        // controller that is gone.
        m_pRace = nullptr;
        m_pHeard = nullptr;
    }
}

void OnlineRaceOverWatch::Finish()
{
    if (m_pRace) m_pRace->OnRaceOver();
    GameFlow::FireLabel(m_state, "FINISHED");
}
