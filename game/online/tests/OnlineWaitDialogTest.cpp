// The online wait dialog and what its back button does: the frames and texts its parameters
// choose, one "ABORTED" answer and one (0, 0) notice to the online pages on the next frame,
// the main page calling its search off; and the page dialog holder that closes what it owns.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "game/dialogs/DialogResponseIds.h"
#include "game/dialogs/ScriptedMessageDispatcher.h"
#include "game/online/dialogs/CXR_ZVOLWaitDialog.h"
#include "game/online/dialogs/OLBaseViewHelper.h"
#include "game/online/dialogs/PageDialogHelper.h"
#include "game/online/views/OL_MainView.h"
#include "libs/onlinelib/OnlineManager.h"
#include "libs/onlinelib/tests/SessionTestSupport.h"
#include "libs/plixplayer/InputMng.h"
#include "libs/plixplayer/TransitionMng.h"

namespace online_wait_dialog_test {

// Keeps notices in the order they came. The source is kept to be compared with the helper's
// address, so a test can tell who sent it.
struct HeardNotices : IObject {
    struct Notice {
        IObject* source;
        int32_t event;
        uintptr_t argument;
    };
    std::vector<Notice> heard;
    void OnNotify(IObject* source, int32_t event, uintptr_t argument) override
    {
        heard.push_back({source, event, argument});
    }
};

// A parameter that is not wanted is left out altogether and not sent as false or empty, so the
// tests also cover what the dialog does when it is missing.
Widgets::DialogTextParams Params(bool back, const char16_t* info)
{
    Widgets::DialogTextParams params;
    if (back) params.push_back({u"IsBackEnabled", u"true"});
    if (info) params.push_back({u"InfoText", info});
    return params;
}

// Compares the text's id and row and not the words on screen, so the result does not depend on a
// language.
bool TextIs(const Widgets::Label& label, const char* id, uint16_t row)
{
    return label.GetText().GetId() == ZUN::CObjectId(id) && label.GetText().GetRow() == row;
}

// The way in by the on-screen button, as a movie transition. The pad's way is OnInputRelease,
// tested separately below.
void PressBack(CXR_ZVOLWaitDialog& dialog)
{
    CXR_ZTransitionSlot slot;
    slot.Set("PCBTN_BACK", 0, nullptr);
    dialog.OnTransition(slot);
}

} // namespace online_wait_dialog_test

namespace wd = online_wait_dialog_test;

TEST(OnlineWaitDialog, TheParametersChooseTheFrameTheTextsAndTheBackButton)
{
    struct Case {
        bool back;
        const char16_t* info;
        bool largeFrame;
        const char* infoId;
        uint16_t infoRow;
    };
    // Either a back button or an info text is enough for the large frame; the small one is left
    // for a dialog with neither. Without an info text the info line uses row 1 of OL_PLEASE_WAIT,
    // whose row 0 is the title; a given id is used with row 0.
    const Case cases[] = {
        {false, nullptr, false, "OL_PLEASE_WAIT", 1},
        {false, u"OL_SEARCHING", true, "OL_SEARCHING", 0},
        {true, nullptr, true, "OL_PLEASE_WAIT", 1},
        {true, u"OL_PLEASE_WAIT1", true, "OL_PLEASE_WAIT1", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.infoId);
        CXR_OLBaseViewHelper helper;
        CXR_ZVOLWaitDialog dialog(nullptr, &helper);
        dialog.Show(DialogInfo(), wd::Params(c.back, c.info), nullptr, 0);
        // Both titles are filled whichever frame is shown, so a later change of frame does not
        // bring up an empty title.
        EXPECT_TRUE(wd::TextIs(dialog.GetLargeTitle(), "OL_PLEASE_WAIT", 0));
        EXPECT_TRUE(wd::TextIs(dialog.GetSmallTitle(), "OL_PLEASE_WAIT", 0));
        EXPECT_TRUE(wd::TextIs(dialog.GetInfo(), c.infoId, c.infoRow));
        EXPECT_EQ(dialog.GetLargeFrame().IsVisible(), c.largeFrame);
        EXPECT_EQ(dialog.GetSmallFrame().IsVisible(), !c.largeFrame);
        EXPECT_EQ(dialog.IsBackEnabled(), c.back);
        EXPECT_EQ(dialog.GetBackButton().IsVisible(), c.back);
        EXPECT_EQ(dialog.GetBackButton().IsEnabled(), c.back);
        EXPECT_TRUE(wd::TextIs(dialog.GetBackButton().GetLabel(), "BACK", 0));
    }
}

TEST(OnlineWaitDialog, AnInfoTextIdIsCutTo64Characters)
{
    CXR_ZVOLWaitDialog dialog(nullptr, nullptr);
    // Of the 80 characters given, the first 64 form the id and the other 16 are dropped.
    const std::u16string longId(80, u'A');
    dialog.Show(DialogInfo(), wd::Params(false, longId.c_str()), nullptr, 0);
    EXPECT_TRUE(wd::TextIs(dialog.GetInfo(), std::string(64, 'A').c_str(), 0));
}

TEST(OnlineWaitDialog, ShownAgainWithNewParametersItTakesTheLargeFrameAndStays)
{
    CXR_OLBaseViewHelper helper;
    CXR_ZVOLWaitDialog dialog(nullptr, &helper);
    // Neither back nor info, so the dialog starts in the small frame and the change to the large
    // one can be seen.
    dialog.Show(DialogInfo(), wd::Params(false, nullptr), nullptr, 0);
    ASSERT_TRUE(dialog.GetSmallFrame().IsVisible());
    dialog.ShowAgain(wd::Params(true, u"OL_PLEASE_WAIT1"));
    EXPECT_TRUE(dialog.GetLargeFrame().IsVisible());
    EXPECT_FALSE(dialog.GetSmallFrame().IsVisible());
    EXPECT_TRUE(dialog.IsBackEnabled());
    EXPECT_TRUE(wd::TextIs(dialog.GetInfo(), "OL_PLEASE_WAIT1", 0));
    EXPECT_FALSE(dialog.HasResponded()) << "not closed";
}

TEST(OnlineWaitDialog, BackingOutGivesOneAbortAndOneNoticeOnTheNextFrame)
{
    ScriptedMessageDispatcher dialogs;
    CXR_OLBaseViewHelper helper(&dialogs);
    wd::HeardNotices page;
    ASSERT_TRUE(helper.AddObserver(&page));
    // The scripted dispatcher records the request; the test makes the dialog itself further down
    // and passes it the same response holder.
    helper.ShowPleaseWait(true, "OL_PLEASE_WAIT1");
    ASSERT_EQ(dialogs.GetRequests().size(), 1u);
    EXPECT_EQ(dialogs.GetRequests()[0].response, &helper.GetWaitResponse()) << "its answer goes to the wait holder";
    // An "ABORTED" of an earlier dialog is gone once the new one is made.
    helper.AbortWait();
    // Making the dialog on the helper is what clears the old answer. Otherwise the new wait would
    // seem aborted before the player had done anything.
    CXR_ZVOLWaitDialog dialog(nullptr, &helper);
    EXPECT_TRUE(helper.GetWaitResponse().GetResponseId().IsEmpty());
    dialog.Show(DialogInfo(), wd::Params(true, u"OL_PLEASE_WAIT1"), &helper.GetWaitResponse(), 0);

    // The answer is given within the press, but the notice waits for the helper's Update, so a
    // page is not called back from inside the dialog's own handling.
    wd::PressBack(dialog);
    EXPECT_TRUE(dialog.HasResponded()) << "closed at once";
    EXPECT_TRUE(dialog.GetResponseId() == ZUN::CObjectId("ABORTED"));
    EXPECT_TRUE(helper.GetWaitResponse().GetResponseId() == ZUN::CObjectId("ABORTED"));
    EXPECT_FALSE(helper.IsPleaseWaitOpen()) << "the helper no longer counts it shown";
    EXPECT_TRUE(page.heard.empty()) << "told on the helper's next frame";
    // A second press before the notice has gone out must not lead to a second one.
    wd::PressBack(dialog);

    helper.Update(0.016f);
    ASSERT_EQ(page.heard.size(), 1u);
    EXPECT_EQ(page.heard[0].source, &helper);
    EXPECT_EQ(page.heard[0].event, 0);
    EXPECT_EQ(page.heard[0].argument, 0u);
    // The dialog's movie going tells its asker nothing more: the holder had its answer.
    dialog.NotifyListeners();
    helper.Update(0.016f);
    EXPECT_EQ(page.heard.size(), 1u) << "one notice for one abort";
    // The earlier AbortWait and both presses came before the first Update, and together they count
    // as a single abort.
    EXPECT_EQ(helper.GetAbortCount(), 1);
    // The page was declared after the helper and is destroyed before it, so it is taken off the
    // list while both exist.
    helper.RemoveObserver(&page);
}

TEST(OnlineWaitDialog, WithoutTheBackButtonThePlayerCannotLeave)
{
    CXR_OLBaseViewHelper helper;
    CXR_ZVOLWaitDialog dialog(nullptr, &helper);
    dialog.Show(DialogInfo(), wd::Params(false, u"OL_SEARCHING"), nullptr, 0);
    SInputMessage back;
    back.code = CXR_ZInputMng::kButtonCancel;
    back.state = 1;
    // The release returns true, as it does when back is offered, yet the dialog is neither
    // answered nor aborted.
    EXPECT_TRUE(dialog.OnInputRelease(back));
    wd::PressBack(dialog);
    EXPECT_FALSE(dialog.HasResponded());
    EXPECT_FALSE(dialog.IsAborted());
    // An abort would be told on this frame, so the count is read after it.
    helper.Update(0.016f);
    EXPECT_EQ(helper.GetAbortCount(), 0);

    dialog.ShowAgain(wd::Params(true, nullptr));
    EXPECT_TRUE(dialog.OnInputRelease(back));
    EXPECT_TRUE(dialog.IsAborted()) << "the pad's back works once the button is offered";
}

TEST(OnlineWaitDialog, TheMainPageCallsItsQuickMatchOffWhenTheWaitIsAborted)
{
    struct CountingMaker : SessionTest::ScriptedMatchMaker {
        int cancels = 0;
        void CancelQuickJoin() override { ++cancels; }
    } mm;
    ONLINE::CXR_OnlineManager manager(&mm);
    manager.SetLoginLevel(3);
    ScriptedMessageDispatcher dialogs;
    CXR_OLBaseViewHelper helper(&dialogs);
    // The page is not given the helper directly; it reaches it through the manager.
    manager.SetViewHelper(&helper);
    {
        OL_MainView page(nullptr, "OnlineMainPage", nullptr);
        page.SetOnlineManager(&manager);
        page.OnShow();
        ASSERT_TRUE(page.IsListeningToViewHelper());
        ASSERT_TRUE(page.HandleAction("QUICK_MATCH"));
        ASSERT_TRUE(page.IsSearching());
        // The three steps of a real abort: the answer, the helper no longer counting the dialog as
        // shown, and the next frame, on which the page hears of it and cancels the search.
        helper.AbortWait();
        helper.ForgetPleaseWait();
        helper.Update(0.016f);
        EXPECT_EQ(mm.cancels, 1);
        EXPECT_FALSE(page.IsSearching());
        // Another source's event 0 is not an abort.
        page.HandleAction("QUICK_MATCH");
        // The same event and argument from a different source: the page has to check who sent the
        // notice, or any event 0 would end its search.
        wd::HeardNotices other;
        page.OnNotify(&other, 0, 0);
        EXPECT_TRUE(page.IsSearching());
        page.OnDetach();
        EXPECT_FALSE(page.IsListeningToViewHelper());
        EXPECT_EQ(helper.GetObserverCount(), 0u);
    }
    // The helper was declared after the manager and is destroyed first, so the manager's pointer
    // is cleared before that.
    manager.SetViewHelper(nullptr);
}

TEST(PageDialogHelper, OpenWhileItsAnswerIsAwaitedAndClosedOnlyOnceByItsEnd)
{
    ScriptedMessageDispatcher dialogs;
    {
        PageDialogHelper menu(&dialogs);
        EXPECT_FALSE(menu.IsOpen());
        // The dialog counts as open from the moment its request id is stored until the holder has
        // an answer.
        menu.SetRequestId(
            dialogs.PostMessage(ZUN::CObjectId("ONLINE_DROP_DOWN"), &menu.GetResponseHolder(), nullptr, nullptr, 0));
        menu.SetContextValue(77);
        EXPECT_TRUE(menu.IsOpen());
        EXPECT_EQ(dialogs.GetOpenCount(), 1u);
    }
    EXPECT_EQ(dialogs.GetOpenCount(), 0u) << "its end takes its dialog off the screen";

    dialogs.SetAnswer("PLAYER_STATS");
    // With no delay, the answer arrives in the single ProcessQueue call below.
    dialogs.SetAnswerDelay(0);
    PageDialogHelper answered(&dialogs);
    answered.SetRequestId(
        dialogs.PostMessage(ZUN::CObjectId("ONLINE_DROP_DOWN"), &answered.GetResponseHolder(), nullptr, nullptr, 0));
    answered.SetContextValue(5);
    dialogs.ProcessQueue();
    EXPECT_FALSE(answered.IsOpen()) << "answered";
    // Closing after the answer resets the context value from 5 to 0 but must leave PLAYER_STATS in
    // the holder, where the page can still read it.
    answered.Close(false);
    EXPECT_EQ(answered.GetContextValue(), 0u);
    EXPECT_TRUE(answered.GetResponseHolder().GetResponseId() == ZUN::CObjectId("PLAYER_STATS"))
        << "a closed dialog is not closed again";
}

TEST(OnlineVotingCountdown, AnAnnouncedVoteShowsOneCountdownOverTheOtherDialogsUntilItIsClosed)
{
    ScriptedMessageDispatcher dialogs;
    {
        CXR_OLBaseViewHelper helper(&dialogs);
        // Two other dialogs are opened first, so that the count-down has something to take down.
        helper.ShowPleaseWait(false, nullptr);
        helper.ShowPlayerMenu(0x42, false, false, false);
        ASSERT_EQ(dialogs.GetOpenCount(), 2u);

        helper.ShowVotingCountdown();
        helper.ShowVotingCountdown();
        size_t countdowns = 0;
        // The request list keeps what was posted even after it is closed, so it shows whether the
        // second call posted anything; the number of open dialogs alone would not.
        for (const auto& r : dialogs.GetRequests()) countdowns += r.dialog.EqualsName("ONLINE_VOTING_COUNTDOWN");
        EXPECT_EQ(countdowns, 1u) << "one count-down for one vote";
        EXPECT_TRUE(helper.IsVotingCountdownOpen());
        EXPECT_FALSE(helper.IsPleaseWaitOpen()) << "the wait dialog goes";
        EXPECT_FALSE(helper.IsPlayerMenuOpen()) << "and the player menu";
        EXPECT_EQ(dialogs.GetOpenCount(), 1u);

        helper.CloseVotingCountdown();
        EXPECT_FALSE(helper.IsVotingCountdownOpen());
        EXPECT_EQ(dialogs.GetOpenCount(), 0u);
        helper.ShowVotingCountdown();
        // Four in all: the wait dialog, the player menu and two count-downs. The last one is left
        // open on purpose, so that the end of the block tests the helper's destructor.
        EXPECT_EQ(dialogs.GetRequests().size(), 4u) << "the next vote gets its own";
    }
    EXPECT_EQ(dialogs.GetOpenCount(), 0u) << "the helper going takes the count-down with it";
}
