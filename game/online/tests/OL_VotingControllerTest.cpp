// The voting page's controller against a hosted game session: a stage vote won by the local
// player's choice is reported to the unlockables, the page goes back to the lobby 3 seconds
// after the stage vote's result and never after a rally vote that a stage vote follows.
#include "game/online/controllers/OL_VotingController.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fsm/FSMTransitionHandler.h"
#include "game/online/session/OnlineSession.h"
#include "game/online/tests/HostedVote.h"
#include "libs/genericlib/MetadataRegistryContext.h"
#include "libs/genericlib/PerformanceClock.h"
#include "libs/network/messages/MessageDispatcher.h"
#include "libs/onlinelib/OnlineManagerBase.h"
#include "libs/onlinelib/SessionMessages.h"
#include "libs/onlinelib/VotingTask.h"
#include "libs/onlinelib/tests/SessionTestSupport.h"

// Named: the test sources share one unity file.
namespace VotingControllerTest {

using HostedVoteTest::HostedVote;

TEST(OL_VotingController, AWonStageVoteIsReportedAndThePageGoesBackToTheLobbyThreeSecondsLater)
{
    HostedVote m(ONLINE::VotingTask::kKeyStageVote);
    // Votes count only in the open phase, so the casts below rely on this.
    ASSERT_EQ(m.vote->GetPhase(), ONLINE::VotingTask::kPhaseOpen);
    // The page gets no view here; m.labels stands in its place for output and records each label
    // fired.
    OL_VotingController page(nullptr, &m.registry, &m.labels, nullptr, &m.session);
    EXPECT_EQ(page.GetVotingSession(), ONLINE::VotingTask::kKeyStageVote);
    page.HandleEvent("VOTING_START", ZUN::GVariant());
    EXPECT_EQ(page.GetStages().Stage.Count(), 3u) << "one record per option";
    m.vote->CastLocalVote(1);
    // Both players choose option 1, so the winner is clear without a tie to settle.
    m.RivalVotes(1);
    m.Close();
    ASSERT_TRUE(page.IsWinnerShown());
    EXPECT_EQ(page.GetWinner(), 1);
    EXPECT_EQ(page.GetStageWinReports(), 1) << "the local player's stage won";
    // Each Update is given a zero delta, so the wait can only be measured on the clock that the
    // test advances. This first one, after the result, is what makes the exit pending.
    page.Update(0.0f);
    EXPECT_TRUE(page.IsExitPending()) << "the stage vote was the last";
    // 2900 ms is 100 short of the three seconds and must fire nothing; the next 100 ms reach
    // exactly 3000, which is already enough.
    m.clock.AdvanceMs(2900);
    page.Update(0.0f);
    EXPECT_TRUE(m.labels.fired.empty());
    m.clock.AdvanceMs(100);
    page.Update(0.0f);
    EXPECT_EQ(m.labels.fired, std::vector<std::string>{"GOTO_LOBBY"});
    // The exit fires once: a later update must not add a second GOTO_LOBBY.
    page.Update(0.0f);
    EXPECT_EQ(m.labels.fired.size(), 1u);
}

TEST(OL_VotingController, ARallyVoteFollowedByTheStageVoteNeverGoesToTheLobby)
{
    HostedVote m(ONLINE::VotingTask::kKeyRallyVote);
    OL_VotingController page(nullptr, &m.registry, &m.labels, nullptr, &m.session);
    page.HandleEvent("VOTING_START", ZUN::GVariant());
    EXPECT_EQ(page.GetRallies().Rally.Count(), 3u);
    // The local player's choice wins here too, so a report count of 0 comes from the kind of vote
    // and not from a lost one.
    m.vote->CastLocalVote(2);
    m.RivalVotes(2);
    m.Close();
    ASSERT_TRUE(page.IsWinnerShown());
    EXPECT_EQ(page.GetStageWinReports(), 0) << "a rally vote won is no stage vote won";
    // With a stage vote still to follow, this update leaves no exit pending, where the same call
    // after a stage vote does.
    page.Update(0.0f);
    EXPECT_FALSE(page.IsExitPending());
    EXPECT_EQ(m.session.GetVotingManager().GetNextKind(), ONLINE::VotingTask::kKeyStageVote);
    // Well past the three seconds, so the empty label list is not just a wait that has yet to end.
    m.clock.AdvanceMs(5000);
    page.Update(0.0f);
    EXPECT_TRUE(m.labels.fired.empty());
}

TEST(OL_VotingController, NoticesOfAnotherSessionAreIgnored)
{
    HostedVote m(ONLINE::VotingTask::kKeyStageVote);
    OL_VotingController page(nullptr, &m.registry, &m.labels, nullptr, &m.session);
    IObject stranger;
    // The event and its argument are those of a decided vote; only the sender differs from the
    // page's session, and that alone must keep the winner hidden.
    page.OnNotify(&stranger, OL_VotingController::kEventVote, OL_VotingController::kVoteDecided);
    EXPECT_FALSE(page.IsWinnerShown());
    // A null session must be accepted by the constructor, the start event and the update alike.
    // This page shares m.labels with the first, so the last check covers both.
    OL_VotingController alone(nullptr, &m.registry, &m.labels, nullptr, nullptr);
    alone.HandleEvent("VOTING_START", ZUN::GVariant());
    alone.Update(0.0f);
    EXPECT_EQ(alone.GetVotingSession(), 1) << "without a session";
    EXPECT_TRUE(m.labels.fired.empty());
}

} // namespace VotingControllerTest
