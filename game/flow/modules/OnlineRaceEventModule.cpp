// The online mode's race moments, forwarded to its controller.
#include "game/flow/modules/OnlineRaceEventModule.h"

#include "game/flow/modules/IOnlineModeHost.h"

void OnlineRaceEventModule::OnRaceEnded()
{
    if (m_pController) m_pController->OnRaceEnded();
}

void OnlineRaceEventModule::OnResultsComplete()
{
    if (m_pController) m_pController->FinaliseRaceResults();
}

// The first finish reaches the controller as OnRaceFinishedEvent(), a different call from
// OnRaceEnded(), which is forwarded separately when the race itself is over.
void OnlineRaceEventModule::OnFirstFinishTimer()
{
    if (m_pController) m_pController->OnRaceFinishedEvent();
}

void OnlineRaceEventModule::OnRaceUpdate()
{
    if (m_pController) m_pController->FillRaceParticipantTable();
}
