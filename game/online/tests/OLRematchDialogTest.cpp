// The rematch question against a host's session and its rematch task: the opponent's
// moves replay his marker, a player who never confirms counts as no, and the answer comes
// 3 seconds after the result, never earlier.
#include "game/online/dialogs/OLRematchDialog.h"

#include <gtest/gtest.h>

#include "libs/genericlib/PerformanceClock.h"
#include "libs/network/messages/MessageDispatcher.h"
#include "libs/onlinelib/OnlineManagerBase.h"
#include "libs/onlinelib/OnlineSessionBase.h"
#include "libs/onlinelib/RematchTask.h"
#include "libs/onlinelib/tests/SessionTestSupport.h"
#include "libs/widget/DialogInfo.h"

// Named: the test sources share one unity file.
namespace RematchDialogTest {

constexpr uint64_t kLocal = 0x31, kRival = 0x32;

// This machine hosts a two-seat match whose session runs the rematch question.
struct HostedMatch {
    // Both players are in the match maker before StartRematch names them. The task begins here, so
    // a dialog built on the session afterwards finds the question already running.
    HostedMatch()
    {
        mm.host = true;
        mm.AddPlayer(kLocal, true, true);
        mm.AddPlayer(kRival);
        task = session.StartRematch({kLocal, kRival}, 10);
    }
    // Hands the rival's message straight to the task, as if it had just arrived from him; nothing
    // goes over a network. The kind tells a tentative move from a final answer, and the value
    // carries accept or decline.
    void Opponent(int32_t kind, int32_t value)
    {
        ONLINE::MsgRematch message{kind};
        message.m_iValue = value;
        task->OnMsgRematch(&message, kRival);
    }
    // The order of these members matters: the manager takes the match maker's address and the
    // session takes the manager and the dispatcher, so those must be constructed earlier and,
    // destruction running in reverse, outlive them. The task pointer is filled in by the
    // constructor body and is not deleted here.
    NET::MessageDispatcher dispatcher;
    SessionTest::ScriptedMatchMaker mm;
    ONLINE::OnlineManagerBase manager{&mm};
    ONLINE::OnlineSessionBase session{&manager, dispatcher};
    ONLINE::RematchTask* task = nullptr;
};

// The dialog is not shown or updated here, so the panel changes come from the rival's messages
// alone.
TEST(OLRematchDialog, TheOpponentsMovesReplayHisMarker)
{
    HostedMatch m;
    OLRematchDialog dialog(nullptr, &m.session);
    OLRematchDialog::Panel& opponent = dialog.GetOpponentPanel();
    EXPECT_TRUE(opponent.markerYes.IsVisible()) << "his marker starts on yes";
    // He answers on his own machine: his panel shows his choice clips, not buttons, and the
    // player's own panel its buttons alone (no label drawn twice in one panel).
    EXPECT_TRUE(opponent.choiceYes.IsVisible() && opponent.choiceNo.IsVisible());
    EXPECT_FALSE(opponent.yes.IsVisible() || opponent.no.IsVisible());
    const OLRematchDialog::Panel& own = dialog.GetOwnPanel();
    EXPECT_TRUE(own.yes.IsVisible() && own.no.IsVisible());
    EXPECT_FALSE(own.choiceYes.IsVisible() || own.choiceNo.IsVisible());
    EXPECT_EQ(dialog.GetShownSeconds(), 30);
    // The marker starts on yes, so the moves begin with a decline and then alternate. Every move
    // therefore changes the marker, and a message that was ignored would fail the checks in the
    // loop.
    const int32_t moves[] = {ONLINE::RematchTask::kDecline, ONLINE::RematchTask::kAccept, ONLINE::RematchTask::kDecline};
    for (int32_t move : moves) {
        m.Opponent(ONLINE::MsgRematch::kTentative, move);
        EXPECT_EQ(opponent.markerYes.IsVisible(), move == ONLINE::RematchTask::kAccept);
        EXPECT_EQ(opponent.markerNo.IsVisible(), move == ONLINE::RematchTask::kDecline);
    }
    EXPECT_EQ(dialog.GetMarkerPlays(), 3) << "each move plays the marker's clip again";
    // A final answer, unlike the tentative moves above, replaces the panel's main part with the
    // outcome.
    m.Opponent(ONLINE::MsgRematch::kFinal, ONLINE::RematchTask::kDecline);
    EXPECT_TRUE(opponent.fail.IsVisible());
    EXPECT_FALSE(opponent.win.IsVisible());
    EXPECT_FALSE(opponent.main.IsVisible());
}

TEST(OLRematchDialog, NoConfirmationCountsAsNoAndTheAnswerComesThreeSecondsAfterTheResult)
{
    // Two separate times are at work: this manual clock measures the wait before the answer, and
    // the match maker's net time drives the task's deadlines.
    ScopedManualClock clock;
    HostedMatch m;
    OLRematchDialog dialog(nullptr, &m.session);
    dialog.Show(DialogInfo(), {}, nullptr, 0);
    // The player's own yes shows as a win at once, before the rival has answered. The joint result
    // can still turn it into a fail, as it does below.
    dialog.Confirm(true);
    EXPECT_TRUE(dialog.GetOwnPanel().win.IsVisible());
    // The rival never answers: past both deadlines the host decides.
    m.mm.netTime += 60000;
    // The manual clock has not moved while net time leapt ahead, so the full 3 seconds are still
    // to run once the result is in.
    m.session.UpdateTasks();
    m.session.UpdateTasks();
    ASSERT_TRUE(dialog.IsClosing());
    // The result belongs to the match and not to one player: the local player said yes, yet both
    // panels end on fail.
    for (OLRematchDialog::Panel* panel : {&dialog.GetOwnPanel(), &dialog.GetOpponentPanel()}) {
        EXPECT_TRUE(panel->fail.IsVisible());
        EXPECT_FALSE(panel->win.IsVisible());
    }
    EXPECT_FALSE(dialog.GetTimerLabel().IsVisible());
    // The two steps, 2999 ms and then 1 ms, pin the limit to exactly 3000 ms. Update gets a frame
    // time of zero, so the wait must be read from the clock and not summed from frames.
    clock.AdvanceMs(2999);
    dialog.Update(0.0f);
    EXPECT_FALSE(dialog.HasResponded()) << "never earlier than 3 seconds";
    clock.AdvanceMs(1);
    dialog.Update(0.0f);
    ASSERT_TRUE(dialog.HasResponded());
    EXPECT_TRUE(dialog.GetResponseId().EqualsName("NO"));
}

TEST(OLRematchDialog, BothAcceptingAnswersYes)
{
    ScopedManualClock clock;
    HostedMatch m;
    OLRematchDialog dialog(nullptr, &m.session);
    dialog.Show(DialogInfo(), {}, nullptr, 0);
    dialog.Confirm(true);
    // With the local yes already in, this message completes the answers. The dialog is closing as
    // soon as the call returns, with no task update in between.
    m.Opponent(ONLINE::MsgRematch::kFinal, ONLINE::RematchTask::kAccept);
    ASSERT_TRUE(dialog.IsClosing());
    EXPECT_TRUE(dialog.GetOpponentPanel().win.IsVisible());
    clock.AdvanceMs(3000);
    dialog.Update(0.0f);
    ASSERT_TRUE(dialog.HasResponded());
    EXPECT_TRUE(dialog.GetResponseId().EqualsName("YES"));
}

TEST(OLRematchDialog, AQuestionDecidedBeforeItCameUpShowsTheResultAndAnswersThreeSecondsLater)
{
    const struct Case {
        bool localYes;
        const char* answer;
    } cases[] = {{true, "YES"}, {false, "NO"}};
    // Clock, match and dialog are built anew for each case, so no answer or elapsed time carries
    // over from the one before.
    for (const Case& c : cases) {
        ScopedManualClock clock;
        HostedMatch m;
        m.task->SetFinalAnswer(c.localYes);
        m.Opponent(ONLINE::MsgRematch::kFinal, ONLINE::RematchTask::kAccept);
        // Guards the premise: were the task still undecided here, the dialog would open on a live
        // question and the case would test the ordinary path instead.
        ASSERT_NE(m.task->GetResultMessage().m_iValue, ONLINE::RematchTask::kNoAnswer) << "decided";
        OLRematchDialog dialog(nullptr, &m.session);
        dialog.Show(DialogInfo(), {}, nullptr, 0);
        ASSERT_TRUE(dialog.IsClosing()) << c.answer;
        // The rival accepts in both cases, so the local answer alone settles the outcome: a single
        // no makes the result NO.
        EXPECT_EQ(dialog.GetOwnPanel().win.IsVisible(), c.localYes);
        EXPECT_EQ(dialog.GetOwnPanel().fail.IsVisible(), !c.localYes);
        EXPECT_FALSE(dialog.GetOwnPanel().yes.IsVisible()) << "nothing left to answer";
        clock.AdvanceMs(2999);
        dialog.Update(0.0f);
        EXPECT_FALSE(dialog.HasResponded());
        clock.AdvanceMs(1);
        dialog.Update(0.0f);
        ASSERT_TRUE(dialog.HasResponded());
        EXPECT_TRUE(dialog.GetResponseId().EqualsName(c.answer));
    }
}

TEST(OLRematchDialog, WithoutASessionItShowsItsFirstStateAndNeverAgrees)
{
    OLRematchDialog dialog(nullptr, nullptr);
    EXPECT_TRUE(dialog.GetOpponentPanel().markerYes.IsVisible());
    EXPECT_FALSE(dialog.GetOwnPanel().win.IsVisible());
    // With no session there is no task to deliver a result, so even a yes does not start the
    // closing.
    dialog.Confirm(true);
    EXPECT_FALSE(dialog.IsClosing());
}

} // namespace RematchDialogTest
