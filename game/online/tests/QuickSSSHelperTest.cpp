// The quick super special stage's helper: going to the lobby closes the please-wait dialog,
// takes the quick client's lobby route, ends the pending search and fires "GOTO_LOBBY".
#include "game/online/controllers/QuickSSSHelper.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fsm/FSMTransitionHandler.h"
#include "game/dialogs/ScriptedMessageDispatcher.h"
#include "game/online/dialogs/OLBaseViewHelper.h"
#include "libs/onlinelib/OnlineManager.h"
#include "libs/onlinelib/tests/SessionTestSupport.h"
#include "libs/onlinelib/tests/ShippedMatchDataFixture.h"
#include "libs/onlinelib/MatchData.h"
#include "libs/db/OnlineConfig.h"
#include "libs/db/SpecialIds.h"
#include "libs/genericlib/PerformanceClock.h"

namespace quick_sss_test {

// Stands in for the state machine and keeps the fired labels in order, so a test can check both
// which label was fired and how often.
struct Labels : IFSMTransitionHandler {
    std::vector<std::string> fired;
    int32_t FireLabel(const char* label) override
    {
        fired.emplace_back(label);
        return 1;
    }
    void ExitDialogState(const char*) override {}
};

} // namespace quick_sss_test
using quick_sss_test::Labels;

TEST(QuickSSSHelper, GoingToTheLobbyClosesTheWaitTakesTheQuickRouteAndFiresTheLabel)
{
    SessionTest::ScriptedMatchMaker mm;
    ONLINE::CXR_OnlineManager manager(&mm);
    ScriptedMessageDispatcher dialogs;
    CXR_OLBaseViewHelper helper(&dialogs);
    manager.SetViewHelper(&helper);
    Labels labels;
    {
        // The inner block ends the helper's life while the manager still lives, which the Notify
        // call after it depends on.
        QuickSSSHelper quick(&manager);
        EXPECT_EQ(quick.GetState(), 0);
        EXPECT_EQ(quick.GetManager(), &manager);
        // The wait is opened through the view helper, not by the quick helper, so GoToLobby has to
        // reach it by way of the manager.
        helper.ShowPleaseWait(false, nullptr);
        ASSERT_TRUE(helper.IsPleaseWaitOpen());
        quick.SetSearchPending(true);
        quick.GoToLobby();
        EXPECT_FALSE(helper.IsPleaseWaitOpen());
        EXPECT_EQ(manager.GetLobbyRoute(), QuickSSSHelper::kQuickClientRoute);
        EXPECT_FALSE(quick.IsSearchPending());
        EXPECT_TRUE(labels.fired.empty()) << "no label target yet";

        // The first call did everything but fire, as there was no target. Its label is not kept
        // for later: after the second call the list holds exactly one entry.
        quick.SetLabelTarget(&labels);
        quick.GoToLobby();
        EXPECT_EQ(labels.fired, std::vector<std::string>{"GOTO_LOBBY"});
    }
    // Gone, it no longer follows the manager: the manager's events reach nobody freed.
    manager.Notify(0, 0);
}

TEST(QuickSSSHelper, WithoutAManagerOnlyTheLabelIsFired)
{
    QuickSSSHelper quick(nullptr);
    // A null argument falls back to the process-wide manager. If one is set, the helper is not
    // without a manager and the rest would test something else, hence the skip.
    ASSERT_EQ(quick.GetManager(), ONLINE::CXR_OnlineManager::GetInstance());
    if (quick.GetManager()) GTEST_SKIP() << "a process-wide manager is set";
    Labels labels;
    quick.SetLabelTarget(&labels);
    // With no manager there is no dialog to finish, and the call must simply return. GoToLobby
    // then skips the dialog and the route but still fires its label.
    quick.FinishPendingDialog();
    quick.GoToLobby();
    EXPECT_EQ(labels.fired, std::vector<std::string>{"GOTO_LOBBY"});
}

namespace quick_sss_test {

// A manager over a scripted match maker, the view helper's dialogs scripted, the shipped
// match description.
class QuickSSS : public ShippedMatchDataFixture {
protected:
    void SetUp() override
    {
        ShippedMatchDataFixture::SetUp();
        manager.SetViewHelper(&helper);
        // Hosting writes the online mode into the shared configuration. The old value is kept here
        // and put back in TearDown, so that later tests do not find 104 there.
        m_savedMode = DB::GetOnlineConfig().m_iOnlineMode;
    }
    void TearDown() override
    {
        DB::GetOnlineConfig().m_iOnlineMode = m_savedMode;
        ShippedMatchDataFixture::TearDown();
    }
    size_t CountPosted(const char* dialog) const
    {
        size_t n = 0;
        // Adds one for each request of that name. Requests stay in the list after their dialog
        // closes, so this counts what was ever posted, not what is open now.
        for (const auto& r : dialogs.GetRequests()) n += r.dialog.IsEqual(ZUN::CObjectId(dialog));
        return n;
    }
    // The hosted match reaches its lobby: the manager makes its session.
    void ReachHostedLobby()
    {
        mm.host = true;
        mm.AddPlayer(0x10, true, true);
        // The match maker's state changes before the manager is told of it, and creating comes
        // before the lobby, the order in which a hosted match opens.
        mm.state = ONLINE::OnlineManagerBase::kMMCreating;
        manager.OnStateChanged(mm.state);
        mm.state = ONLINE::OnlineManagerBase::kMMLobby;
        manager.OnStateChanged(mm.state);
    }

    ScopedManualClock clock;
    // The order of these members matters: the manager takes the match maker's address and the view
    // helper that of the dialogs, so each is declared after what it points to and destroyed before
    // it.
    SessionTest::ScriptedMatchMaker mm;
    ONLINE::CXR_OnlineManager manager{&mm};
    ScriptedMessageDispatcher dialogs;
    CXR_OLBaseViewHelper helper{&dialogs};
    Labels labels;
    std::vector<ONLINE::MatchData> hosted;

private:
    int32_t m_savedMode = 0;
};

TEST_F(QuickSSS, NothingFoundHostsATwoPlayerSuperSpecialStageOnceIdleAndAnOpponentTakesBothToTheLobby)
{
    QuickSSSHelper quick(&manager);
    quick.SetLabelTarget(&labels);
    // The callback only records the match and opens no session. A test that needs the hosted lobby
    // has to call ReachHostedLobby itself.
    quick.SetMatchHost([&](const ONLINE::MatchData& match) { hosted.push_back(match); });
    quick.StartQuickSearch();
    EXPECT_TRUE(quick.IsSearchPending());
    // Only opens the wait and changes the state. The hosting itself happens in a later Update,
    // once the match maker's state is back at 0.
    quick.PrepareHosting();
    EXPECT_EQ(quick.GetState(), QuickSSSHelper::kStateWaitingToHost);
    EXPECT_TRUE(helper.IsPleaseWaitOpen());

    // The quick join is still winding down: nothing is hosted yet.
    mm.state = ONLINE::OnlineManagerBase::kMMQuickJoining;
    quick.Update();
    EXPECT_TRUE(hosted.empty());
    mm.state = 0;
    quick.Update();
    ASSERT_EQ(hosted.size(), 1u);
    EXPECT_EQ(quick.GetState(), QuickSSSHelper::kStateHosted);
    const ONLINE::MatchData& match = hosted[0];
    EXPECT_EQ(match.m_iMatchType, 104);
    EXPECT_EQ(match.m_iKind, 1);
    EXPECT_EQ(match.GetInt("maxplayers"), 2);
    // GetInt returns a signed number while the hash is unsigned. The cast makes them compare equal
    // even when the hash has its top bit set.
    EXPECT_EQ(uint32_t(match.GetInt("track")), DB::kRandomTrackId.Hash32());
    EXPECT_EQ(uint32_t(match.GetInt("rally")), DB::kInvalidRallyId.Hash32());
    EXPECT_EQ(match.GetInt("policy"), 0);
    EXPECT_EQ(match.GetInt("damage"), 0);
    EXPECT_EQ(match.GetInt("numstages"), 1);
    EXPECT_EQ(manager.GetLobbyRoute(), QuickSSSHelper::kQuickHostRoute);
    EXPECT_EQ(DB::GetOnlineConfig().m_iOnlineMode, 104);
    EXPECT_TRUE(quick.IsTimerRunning());

    // The match is open; an opponent joins within the ten seconds.
    ReachHostedLobby();
    ASSERT_NE(manager.GetSession(), nullptr);
    // One millisecond short of the limit, so this update must neither time out nor fire anything.
    clock.AdvanceMs(9999);
    quick.Update();
    EXPECT_TRUE(labels.fired.empty());
    // The join itself fires the label, with no Update in between, and stops the timer. The clock
    // then reaches 14999 ms, well past the limit, without a notice or a leave.
    manager.OnPlayerJoined(mm.AddPlayer(0x21));
    EXPECT_EQ(labels.fired, std::vector<std::string>{"GOTO_LOBBY"});
    EXPECT_FALSE(quick.IsTimerRunning());
    EXPECT_FALSE(quick.IsSearchPending());
    clock.AdvanceMs(5000);
    quick.Update();
    EXPECT_EQ(CountPosted(QuickSSSHelper::kNoRoomDialog), 0u) << "no time-out after the opponent came";
    EXPECT_EQ(mm.leaves, 0);
}

TEST_F(QuickSSS, AHostedMatchNobodyJoinsInTenSecondsIsLeftAndThePlayerTold)
{
    QuickSSSHelper quick(&manager);
    quick.SetLabelTarget(&labels);
    quick.SetMatchHost([&](const ONLINE::MatchData& match) { hosted.push_back(match); });
    quick.StartQuickSearch();
    quick.PrepareHosting();
    quick.Update();
    ASSERT_EQ(hosted.size(), 1u);
    ReachHostedLobby();
    // Exactly ten seconds is already enough: the limit counts as reached at 10000 ms, not only
    // after it.
    clock.AdvanceMs(10000);
    quick.Update();
    EXPECT_EQ(CountPosted("ONLINE_NO_ROOM_FOUND"), 1u) << "the wait closes, the notice shows";
    EXPECT_FALSE(helper.IsPleaseWaitOpen());
    EXPECT_EQ(quick.GetState(), QuickSSSHelper::kStateIdle);
    // Leaving goes through the match maker, so the hosted session does not stay open for others
    // once the player has been told that nobody came.
    EXPECT_EQ(mm.leaves, 1) << "the hosted session is left";
    EXPECT_TRUE(labels.fired.empty());
}

TEST_F(QuickSSS, ASilverAccountHostsNothingAndDismissingTheWaitGivesUp)
{
    QuickSSSHelper quick(&manager);
    quick.SetMatchHost([&](const ONLINE::MatchData& match) { hosted.push_back(match); });
    manager.SetLoginLevel(QuickSSSHelper::kLoginWithoutGames);
    // Called directly, without PrepareHosting, so the check of the login level must be in the
    // hosting step itself. It posts the notice and starts no timer.
    quick.HostQuickSSS();
    EXPECT_TRUE(hosted.empty());
    EXPECT_EQ(CountPosted("ONLINE_NO_GAME_PRIVILEGE"), 1u);
    EXPECT_FALSE(quick.IsTimerRunning());

    // The player backs out of the wait: the next frame gives the search up.
    manager.SetLoginLevel(0);
    quick.StartQuickSearch();
    quick.PrepareHosting();
    // Answers the wait as a player does who backs out of it. The match maker is idle, so this
    // update would host, as in the test above; the dismissal has to be looked at first.
    helper.GiveEmptyAnswer();
    quick.Update();
    EXPECT_EQ(quick.GetState(), QuickSSSHelper::kStateIdle);
    EXPECT_TRUE(hosted.empty()) << "given up before hosting";
}

} // namespace quick_sss_test
