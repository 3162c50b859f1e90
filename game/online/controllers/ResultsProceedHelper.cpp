/*
 * Gates the step after a stage in two phases that share one state object: TryEnableProceed opens
 * the gate once after the acknowledgement, and Proceed then fires a label or asks about a rematch.
 */
#include "game/online/controllers/ResultsProceedHelper.h"

#include "fsm/FSMTransitionHandler.h"
#include "game/online/session/OnlineSession.h"
#include "libs/genericlib/IMessageDispatcher.h"

ResultsProceedHelper::~ResultsProceedHelper()
{
    // The dialog was given the address of m_answer, a member of this object, so it must be closed
    // before that member goes away.
    if (m_pRematchDialogs && m_uiRematchRequest != IMessageDispatcher::kNoRequest)
        m_pRematchDialogs->CloseMessage(m_uiRematchRequest, nullptr, true);
}

void ResultsProceedHelper::UpdateRematch(const Match& match)
{
    if (match.mode != kModeSuperSpecialStage || !match.series) return;
    m_state.UpdateCanRematch(match.mode, match.series, match.session);
}

int32_t ResultsProceedHelper::TryEnableProceed(const Match& match)
{
    // A second call answers -1, so the count-down is not started again. Without a session, the
    // first successful call gives 60 and the next -1.
    if (!m_bAcknowledged || m_state.m_bCanProceed) return -1;
    UpdateRematch(match);
    if (match.mode == kModeSuperSpecialStage && m_state.m_bCanRematch && match.session)
        ResultsProceedState::SendRematchCandidates(match.rows, match.rowCount, match.session);
    m_state.m_bCanProceed = true;
    return match.session ? match.session->GetResultsCountdown() : kNoSessionProceedSeconds;
}

const char* ResultsProceedHelper::Proceed(const Match& match, int32_t currentEvent, IFSMTransitionHandler* target)
{
    if (!m_state.m_bCanProceed || !target) return nullptr;
    const char* label = kProceedLabel;
    switch (match.mode) {
    case kModeRally: label = currentEvent != 0 ? kRallyResultsLabel : kProceedLabel; break;
    case kModeChampionship: label = kChampionshipResultsLabel; break;
    case kModeSuperSpecialStage:
        // Tested again because the opponent may have left since the gate opened; with one player
        // remaining the test fails and "PROCEED" is fired.
        UpdateRematch(match);
        if (!m_state.m_bCanRematch) break;
        if (match.session && match.dialogs && !m_bRematchPosted) {
            m_uiRematchRequest = match.dialogs->PostMessage(ZUN::CObjectId(kRematchDialog), &m_answer, nullptr,
                                                            nullptr, 0);
            m_pRematchDialogs = match.dialogs;
            m_bRematchPosted = true;
        }
        // Also reached on later calls while the question is already up: no label is fired and
        // m_bProceeded stays false.
        return nullptr;
    default: break;
    }
    target->FireLabel(label);
    m_state.m_bProceeded = true;
    return label;
}
