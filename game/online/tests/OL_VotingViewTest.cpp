// The voting page against a hosted game session's stage vote: the options with the most
// votes are the leaders (two tied ones both), a row pressed casts the local player's vote
// and a negative one none, and the page takes the controller's winner in once the vote is
// decided: the winner's row marked, the check gone, the voting display over.
#include "game/online/OL_VotingView.h"

#include <gtest/gtest.h>

#include "game/online/OL_VotingController.h"
#include "game/online/OnlineSession.h"
#include "game/online/tests/HostedVote.h"
#include "libs/genericlib/MetadataRegistryContext.h"
#include "libs/genericlib/PerformanceClock.h"
#include "libs/network/MessageDispatcher.h"
#include "libs/onlinelib/OLVotingManager.h"
#include "libs/onlinelib/OnlineManagerBase.h"
#include "libs/onlinelib/SessionMessages.h"
#include "libs/onlinelib/VotingTask.h"
#include "libs/onlinelib/tests/SessionTestSupport.h"

// Named: the test sources share one unity file.
namespace VotingViewTest {

using HostedVoteTest::HostedVote;

TEST(OL_VotingView, TheOptionsWithTheMostVotesLeadTiedOnesBoth)
{
    HostedVote m;
    ASSERT_EQ(m.vote->GetPhase(), ONLINE::VotingTask::kPhaseOpen);
    OL_VotingView page(nullptr, ZUN::TString("OnlineVoting"), nullptr, &m.session);
    EXPECT_EQ(page.ColourLeaders(), 0) << "no vote yet: nobody leads";
    const struct Step {
        bool local;
        int32_t option;
        int32_t leaders;
    } steps[] = {
        {true, 0, 1},  // 1 0 0
        {false, 2, 2}, // 1 0 1: tied, both
        {true, 2, 1},  // 0 0 2: the local vote moved
    };
    for (const Step& s : steps) {
        if (s.local) ASSERT_TRUE(page.CastVote(s.option));
        else m.RivalVotes(s.option);
        EXPECT_EQ(page.ColourLeaders(), s.leaders) << s.option;
    }
}

TEST(OL_VotingView, ARowPressedCastsTheVoteANegativeOneNone)
{
    HostedVote m;
    OL_VotingView page(nullptr, ZUN::TString("OnlineVoting"), nullptr, &m.session);
    EXPECT_FALSE(page.CastVote(-1));
    EXPECT_EQ(m.vote->GetLocalChoice(), ONLINE::VotingTask::kNone);
    EXPECT_TRUE(page.CastVote(1));
    EXPECT_EQ(m.vote->GetLocalChoice(), 1);
    EXPECT_EQ(m.vote->GetCounts(), (std::vector<uint32_t>{0, 1, 0}));
    EXPECT_EQ(OL_VotingView::GetRecord().castRow, 1);

    OL_VotingView alone(nullptr, ZUN::TString("OnlineVoting"), nullptr, nullptr);
    EXPECT_FALSE(alone.CastVote(0)) << "no session (and the process has none): nothing to vote in";
}

TEST(OL_VotingView, TheDecidedVotesWinnerIsTakenInFromTheController)
{
    HostedVote m;
    OL_VotingController controller(nullptr, &m.registry, nullptr, nullptr, &m.session);
    OL_VotingView page(nullptr, ZUN::TString("OnlineVoting"), nullptr, &m.session);
    controller.HandleEvent("VOTING_START", ZUN::GVariant());
    page.GetModel().SetShowMyVote(true);
    page.ReceiveData(&m.registry);
    EXPECT_EQ(page.GetVotingKind(), ONLINE::VotingTask::kKeyStageVote);
    EXPECT_FALSE(page.IsWinnerShown());

    ASSERT_TRUE(page.CastVote(2));
    m.RivalVotes(2);
    m.Close();
    ASSERT_TRUE(controller.IsWinnerShown());
    page.ReceiveData(&m.registry);
    EXPECT_TRUE(page.IsWinnerShown());
    EXPECT_FALSE(page.IsVoting());
    EXPECT_EQ(page.GetModel().GetMarkedRow(), 2) << "the winner's look";
    EXPECT_EQ(page.GetModel().GetRowState(2), OL_VotingView::kWinnerRowState);
    EXPECT_FALSE(page.GetModel().GetShowMyVote()) << "the check goes with the vote";
    EXPECT_EQ(page.GetSecondsLeft(), 0) << "the count-down stopped";
    EXPECT_EQ(OL_VotingView::GetRecord().winnerRow, 2);
}

TEST(OL_VotingView, TheEntryShowsTheVoteAndTheStageVoteAfterTheRallyVoteShowsInTurn)
{
    HostedVote m;
    // This match votes its rally first.
    ONLINE::OLVotingManager& voting = m.session.GetVotingManager();
    voting.Begin(ONLINE::VotingTask::kKeyRallyVote);
    ONLINE::VotingTask* rally = m.session.StartVote(ONLINE::VotingTask::kKeyRallyVote);
    rally->SetOptions({41, 42});
    rally->Announce();
    m.clock.AdvanceMs(ONLINE::VotingTask::kAnnounceSeconds * 1000);
    m.session.UpdateTasks();
    ASSERT_EQ(rally->GetPhase(), ONLINE::VotingTask::kPhaseOpen);

    OL_VotingView page(nullptr, ZUN::TString("OnlineVoting"), nullptr, &m.session);
    OL_VotingController controller(&page, &m.registry, nullptr, nullptr, &m.session);
    page.SetController(&controller);
    page.OnFrameLabel("FRM_NAV_EN");
    EXPECT_FALSE(page.IsVoting()) << "told to the controller at the next update";
    page.Update(0.0f);
    ASSERT_TRUE(page.IsVoting());
    EXPECT_EQ(page.GetVotingKind(), ONLINE::VotingTask::kKeyRallyVote);

    // The rally decided, the host's page moves on to the stage vote on the same page.
    m.Close();
    EXPECT_TRUE(page.IsWinnerShown());
    controller.Update(0.0f);
    ASSERT_EQ(voting.GetCurrentKind(), ONLINE::VotingTask::kKeyStageVote) << "announced";
    m.clock.AdvanceMs(ONLINE::VotingTask::kAnnounceSeconds * 1000);
    m.session.UpdateTasks();
    page.Update(0.0f);
    EXPECT_TRUE(page.IsVoting()) << "the page entered again";
    EXPECT_EQ(page.GetVotingKind(), ONLINE::VotingTask::kKeyStageVote);
    EXPECT_FALSE(page.IsWinnerShown());
    EXPECT_EQ(page.GetSecondsLeft(), int32_t(OL_VotingView::kVotingSeconds));
}

} // namespace VotingViewTest
