/*
 * Holds the race paused while the player is asked about quitting, then turns the answer into a
 * quit request. Entering notes whether the race was already paused, so that leaving keeps that
 * earlier pause. A transition passes the answer to the director, whose quit flag the exit then
 * reads.
 */
#include "game/flow/director/QuitGameDialog.h"

#include <cstring>

#include "game/flow/machine/IGameFlowHost.h"
#include "game/flow/director/GDController.h"
#include "game/flow/machine/FSMMachine.h"
#include "libs/gamelib/AbsRace.h"

bool QuitDialogOpen = false;

void QuitGameDialog::OnEnter(const char* label, ZUN::Metadata::DataPackageClass* package)
{
    QuitDialogOpen = true;
    m_bRaceWasPaused = false;
    if (CurrentRace && !CurrentRace->IsPauseLocked()) {
        m_bRaceWasPaused = CurrentRace->IsPaused();
        if (!m_bRaceWasPaused) CurrentRace->SetPaused(true, 1);
    }
    YesNoCancelDialog::OnEnter(label, package);
}

void QuitGameDialog::OnExit()
{
    if (CurrentRace && !CurrentRace->IsPauseLocked() && !m_bRaceWasPaused) CurrentRace->SetPaused(false, 0);
    // The director's flag decides here, not the event's name, so the answer has to reach the
    // director before this exit runs.
    auto* director = dynamic_cast<CGDController*>(GetMachine());
    if (director && director->GetQuit())
        if (IGameFlowHost* app = IGameFlowHost::Serving(m_pHost)) app->RequestQuit(nullptr);
    QuitDialogOpen = false;
    m_response.Reset();
}

void QuitGameDialog::OnTransition(const char* eventName, bool flag, CFSMState* target)
{
    auto* director = dynamic_cast<CGDController*>(GetMachine());
    if (!director || !eventName) return;
    if (std::strcmp(eventName, "YES") == 0) director->QuitAnswerAction(1);
    else if (std::strcmp(eventName, "NO") == 0 || std::strcmp(eventName, "CANCEL") == 0) director->QuitAnswerAction(0);
}

void CBackTracer::OnEnter(const char* label, ZUN::Metadata::DataPackageClass* package)
{
    FireProceed();
    CFSMState* state = GetParent();
    // Climbs past floating states to the first that does not float; a chain ending without one
    // gives null, and the depth bound stops an endless climb.
    int depth = 0;
    while (state && state->IsFloating() && depth++ < CFSMState::kMaxDepth) state = state->GetParent();
    SetReturnState(state);
}
