/*
 * Holds what the voting page shows and publishes itself in the page's registry, so the page reads
 * these fields by their registered names. StartVote opens a round and ShowVoteWinner closes it;
 * between them the owner may switch the timer and the unit.
 */
#include "game/online/OL_VotingController.h"

ZUN_METADATA_DEFINE(OL_VotingController, "VotingController")
{
    using C = OL_VotingController;
    c.NoInstancer();
    c.Member("CurrentStage", &C::m_iCurrentStage);
    c.Member("CurrentRally", &C::m_iCurrentRally);
    c.Member("Winner", &C::m_uiWinner);
    c.Member("VotingSession", &C::m_iVotingSession);
    c.Member("TriggerVoting", &C::m_bTriggerVoting);
    c.Member("TriggerExit", &C::m_bTriggerExit);
    c.Member("ShowWinner", &C::m_bShowWinner);
    c.Member("ShowTimer", &C::m_bShowTimer);
    c.Member("IsKm", &C::m_bIsKm);
    c.Member("Stages", &C::m_Stages);
    c.Member("Rallies", &C::m_Rallies);
}

OL_VotingController::OL_VotingController(Widgets::View* page, ZUN::CXR_MetadataRegistryContext* registry,
                                         IFSMTransitionHandler* labelTarget, CMacroController* owner)
    : ViewController(page, registry, labelTarget, owner)
{
    m_published.Publish(registry, this);
}

OL_VotingController::~OL_VotingController() = default;

void OL_VotingController::StartVote(int32_t session, const DataView::StageList& stages,
                                    const DataView::RallyList& rallies, int32_t currentStage, int32_t currentRally)
{
    m_iVotingSession = session;
    m_Stages = stages;
    m_Rallies = rallies;
    m_iCurrentStage = currentStage;
    m_iCurrentRally = currentRally;
    // The last round's winner goes together with its switch, so the new candidates never appear
    // beside an old result.
    m_uiWinner = kNoWinner;
    m_bShowWinner = false;
    m_bShowTimer = false;
    m_bTriggerVoting = true;
}

void OL_VotingController::ShowVoteWinner(uint8_t winner)
{
    // Stages take precedence: with 5 stages and 3 rallies, winners 0 to 4 are accepted. The
    // rallies count only when there are no stages, and with both lists empty every winner is
    // refused, leaving the vote and the timer as they were.
    const size_t candidates = m_Stages.Stage.Count() ? m_Stages.Stage.Count() : m_Rallies.Rally.Count();
    if (winner >= candidates) return;
    m_uiWinner = winner;
    m_bShowWinner = true;
    m_bShowTimer = false;
    m_bTriggerVoting = false;
}
