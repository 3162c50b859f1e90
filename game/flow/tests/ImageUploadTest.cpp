// The photo upload dialog: the parameters it is shown with pick the photo and the record it
// replaces (a record id that is no number replaces nothing); the login is asked for from the
// first update after the show, never inside it, so that a login already made, which answers
// inside the call, starts the list outside the dialogs' lock; the login's failure and a
// missing photo are reported and close the dialog with "ABORTED" once answered; back while
// logging in gives "ABORTED" and forgets the player's photo state; the list's ends give "OK",
// "OVERWRITE_IMAGE" (a full storage the player agreed to replace in) or "ABORTED"; the step
// text changes once, at the first sending step; the bar follows the list's progress.
#include "game/flow/director/ImageUpload.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/dialogs/MessageDispatcher.h"
#include "game/dialogs/tests/RecordingDialogs.h"
#include "game/flow/director/ImageUploadProvider.h"
#include "game/flow/tests/ScriptedLogin.h"
#include "libs/db/OnlineConfig.h"
#include "libs/genericlib/Memory.h"
#include "libs/network/service/GSTask.h"
#include "libs/network/service/TaskListTask.h"
#include "libs/plixplayer/TransitionMng.h"
#include "libs/widget/DialogInfo.h"

// Named: the test sources share one unity file.
namespace ImageUploadTest {

using Dialogs = RecordingDialogs;

// Steps that need no task; "LOADFILE" and "UPLOADFILE" hold the list for as many frames as
// told.
class Steps : public NET::TaskListProvider {
public:
    // Each count is the number of times the step answers "hold" before it is let through, so (1,
    // 2) holds LOADFILE once and UPLOADFILE twice.
    Steps(int holdLoad, int holdUpload) : m_holdLoad(holdLoad), m_holdUpload(holdUpload) {}
    void FillStepNames(std::vector<std::string>& names) override { names = {"LOADFILE", "UPLOADFILE", "UPLOADPREVIEW", "CREATERECORD"}; }
    // A return of -1 keeps the list on the same step, and it asks again on a later update. With a
    // hold of 1 the first call sees 1 and returns -1, the second sees 0 and falls through to
    // NoTask, which ends the step without a task. The name is compared first, so a count drops
    // only when its own step is asked for.
    int32_t StartStep(const char* step, SharedHandle<NET::GSTask>&) override
    {
        if (std::string(step) == "LOADFILE" && m_holdLoad-- > 0) return -1;
        if (std::string(step) == "UPLOADFILE" && m_holdUpload-- > 0) return -1;
        return NET::TaskListDecision_NoTask;
    }
    void OnStepDone(const char*, const SharedHandle<NET::GSTask>&) override {}
    void OnFailed(const OnlineTaskResult&) override {}

private:
    int m_holdLoad;
    int m_holdUpload;
};

Widgets::DialogTextParams Params(std::vector<std::pair<std::u16string, std::u16string>> list)
{
    Widgets::DialogTextParams params;
    for (auto& [name, value] : list) params.push_back({name, value});
    return params;
}

// The dialog's task and providers live in the online memory pool; opened for the test when
// no one has.
class PhotoUploadDialog : public ::testing::Test {
protected:
    void SetUp() override
    {
        bool wasOpen = false;
        ASSERT_TRUE(CreateLockedHeap(kLockedHeapSize, &wasOpen));
        // Set after the assertion: a failed creation leaves SetUp at once with the flag still
        // false, and TearDown, which runs even then, leaves the pool alone.
        m_bOpened = !wasOpen;
        // The tally is shared by the dialogs and outlives them, so counts such as shown == 4 hold
        // only from a fresh one.
        ImageUpload::GetTally() = ImageUpload::Tally();
    }
    void TearDown() override
    {
        if (m_bOpened) DestroyLockedHeap();
    }

    FlowTest::ScriptedLogin login;
    Dialogs dialogs;

private:
    bool m_bOpened = false;
};

TEST_F(PhotoUploadDialog, ItShowsItsTitleAndFirstStepAndHidesTheBarsFrame)
{
    ImageUpload dialog(nullptr, &login, &dialogs);
    EXPECT_TRUE(dialog.GetTitleLabel().GetText().HasId(ZUN::CObjectId("DIALOG_IMG_UPLOAD_TITLE")));
    EXPECT_TRUE(dialog.GetInfoLabel().GetText().HasId(ZUN::CObjectId("IMG_UPLOAD_STATES")));
    EXPECT_EQ(dialog.GetInfoLabel().GetText().GetRow(), ImageUpload::kPreparingLine);
    EXPECT_FALSE(dialog.GetLevelBar().IsVisible());
    EXPECT_FALSE(dialog.GetBackButton().IsSelectable());
    ASSERT_TRUE(dialog.GetTask());
    EXPECT_EQ(dialog.GetTask()->GetObserverCount(), 1u);
    EXPECT_EQ(login.calls, 0) << "nothing is asked before the dialog is shown";
}

TEST_F(PhotoUploadDialog, TheParametersPickThePhotoAndTheRecordOnceAndTheLoginIsAskedOnce)
{
    struct Case {
        const char* what;
        std::vector<std::pair<std::u16string, std::u16string>> params;
        int32_t record;
    };
    // "4x" starts with a digit and "-7" is a whole number, yet both fall back to kNewRecord: the
    // text must be a number throughout and not below zero. The photo name is still taken in both
    // cases.
    const Case cases[] = {
        {"a new photo", {{u"filename", u"Photo0001"}}, ImageUploadProvider::kNewRecord},
        {"replacing record 42", {{u"recordid", u"42"}, {u"filename", u"Photo0001"}}, 42},
        {"a record id that is no number", {{u"recordid", u"4x"}, {u"filename", u"Photo0001"}}, ImageUploadProvider::kNewRecord},
        {"a negative record id", {{u"recordid", u"-7"}, {u"filename", u"Photo0001"}}, ImageUploadProvider::kNewRecord},
    };
    for (const Case& c : cases) {
        FlowTest::ScriptedLogin scripted;
        ImageUpload dialog(nullptr, &scripted, &dialogs);
        dialog.Show(DialogInfo(), Params(c.params), nullptr, 0);
        EXPECT_EQ(dialog.GetPhotoName(), "Photo0001") << c.what;
        EXPECT_EQ(dialog.GetRecordId(), c.record) << c.what;
        EXPECT_EQ(scripted.calls, 0) << c.what << ": the show only makes the login due";
        dialog.Update(0.04f);
        EXPECT_NE(dialog.GetPendingProvider(), nullptr) << c.what << ": kept until logged in";
        EXPECT_EQ(scripted.calls, 1) << c.what;
        EXPECT_EQ(scripted.args, (std::vector<bool>{false, false, false})) << c.what;
        // A second show with another photo name must neither change the photo nor ask for the
        // login again; the update after it gives a repeated request the chance to appear.
        dialog.Show(DialogInfo(), Params({{u"filename", u"Photo0002"}}), nullptr, 0);
        dialog.Update(0.04f);
        EXPECT_EQ(dialog.GetPhotoName(), "Photo0001") << c.what << ": the parameters are read once";
        EXPECT_EQ(scripted.calls, 1) << c.what;
    }
    // Four cases show their dialog twice each, eight shows in all, but the tally says 4: a
    // repeated show is not counted.
    EXPECT_EQ(ImageUpload::GetTally().shown, 4u);
}

TEST_F(PhotoUploadDialog, AFailedLoginIsReportedAndItsAnswerClosesTheDialogAborted)
{
    ImageUpload dialog(nullptr, &login, &dialogs);
    dialog.Show(DialogInfo(), Params({{u"filename", u"Photo0001"}}), nullptr, 0);
    dialog.Update(0.04f);
    login.Send({ONLINE::LoginEvent::kFailed, 0, OnlineLogin_ServiceDown});
    ASSERT_TRUE(dialogs.Last("DIALOG_IMG_LOGIN_ERROR"));
    EXPECT_EQ(dialogs.posted.back().params, std::vector<std::string>{"errortext=DIALOG_OL_SERVICE_DOWN"});
    EXPECT_TRUE(login.genericAsked);
    dialog.Update(0.04f);
    EXPECT_FALSE(dialog.HasResponded()) << "the report waits for its answer";
    dialogs.Answer("OK");
    dialog.Update(0.04f);
    EXPECT_TRUE(dialog.HasResponded());
    EXPECT_TRUE(dialog.GetResponseId().EqualsName("ABORTED"));
    EXPECT_EQ(dialog.GetShareDialogs().GetState(), PhotoShareDialogs::kNone);
    // One failed login counts twice over, as a failed login and as an abort, and its error text
    // stays in the tally after the dialog has answered.
    EXPECT_EQ(ImageUpload::GetTally().loginFailed, 1u);
    EXPECT_EQ(ImageUpload::GetTally().aborted, 1u);
    EXPECT_EQ(ImageUpload::GetTally().lastError, "DIALOG_OL_SERVICE_DOWN");
}

TEST_F(PhotoUploadDialog, ADialogWithoutAPhotoReportsTheLoadErrorWithoutLoggingIn)
{
    ImageUpload dialog(nullptr, &login, &dialogs);
    dialog.Show(DialogInfo(), Params({{u"recordid", u"3"}}), nullptr, 0);
    // The report is already posted when Show returns, with no update in between, unlike the login
    // request, which waits for the update.
    ASSERT_TRUE(dialogs.Last("OL_DIALOG_ERROR"));
    EXPECT_EQ(dialogs.posted.back().params, std::vector<std::string>{"errortext=DIALOG_OL_PICT_LOAD_ERROR"});
    dialog.Update(0.04f);
    EXPECT_EQ(login.calls, 0) << "nor from the update";
    dialogs.Answer("OK");
    dialog.Update(0.04f);
    EXPECT_TRUE(dialog.GetResponseId().EqualsName("ABORTED"));
}

TEST_F(PhotoUploadDialog, BackWhileLoggingInAbortsAndForgetsThePhotoState)
{
    DB::RemotePictureState& pictures = DB::GetOnlineConfig().m_RemotePictureState;
    // The player's picture state is global. It is given the photo's name here so that the empty
    // name further down is the work of the reset.
    pictures.SetName(1, "Photo0001");
    {
        // The dialog gets a scope of its own, so that its destructor has run when the login's
        // listener is looked at below.
        ImageUpload dialog(nullptr, &login, &dialogs);
        dialog.Show(DialogInfo(), Params({{u"filename", u"Photo0001"}}), nullptr, 0);
        dialog.Update(0.04f);
        CXR_ZTransitionSlot slot;
        slot.Set("PCBTN_BACK", 0, nullptr);
        dialog.OnTransition(slot);
        EXPECT_TRUE(dialog.GetResponseId().EqualsName("ABORTED"));
        EXPECT_EQ(pictures.GetName(1), "") << "the photo state is reset";
        EXPECT_EQ(dialog.GetTask()->GetListState(), NET::TaskListState_Cancelled);
        // A login that answers after all starts nothing: the photo is not sent.
        login.Send({ONLINE::LoginEvent::kSucceeded, 0, 0});
        EXPECT_TRUE(dialog.GetResponseId().EqualsName("ABORTED"));
        EXPECT_EQ(dialog.GetTask()->GetListState(), NET::TaskListState_Cancelled);
        EXPECT_EQ(dialog.GetTask()->GetProvider(), nullptr);
    }
    EXPECT_EQ(login.listener, nullptr) << "the dialog's going withdraws its login callback";
    EXPECT_EQ(ImageUpload::GetTally().aborted, 1u);
}

TEST_F(PhotoUploadDialog, TheListsEndsGiveTheAnswers)
{
    struct Case {
        const char* what;
        int32_t event;
        OnlineTaskResult result;
        // Passed as the notification's last argument. It decides between the two ends of a full
        // storage: with result (0, 11), 0 gives "OVERWRITE_IMAGE" and 1 gives "ABORTED".
        uintptr_t abortedByPlayer;
        const char* answer; // null: no answer yet
        const char* error;  // the error the report names afterwards
    };
    // The event says whether the failure has been dealt with. Result (0, 11) gives no answer with
    // Failed, as the question is still open, and an answer with FailedHandled. The first number of
    // the result matters too: (0, 11) is a full storage, (2, 11) an ordinary picture error. A
    // result of (2, 0) is reported as a load error.
    const Case cases[] = {
        {"stored", NET::GSTaskEvent_SucceededHandled, OnlineTaskResult(0, 0), 0, "OK", "none"},
        {"storage full, replace", NET::GSTaskEvent_FailedHandled, OnlineTaskResult(0, 11), 0, "OVERWRITE_IMAGE", "none"},
        {"storage full, cancelled", NET::GSTaskEvent_FailedHandled, OnlineTaskResult(0, 11), 1, "ABORTED", "none"},
        {"a local code 11 is no full storage", NET::GSTaskEvent_FailedHandled, OnlineTaskResult(2, 11), 0, "ABORTED",
         "DIALOG_OL_PICT_ERROR"},
        {"the photo refused", NET::GSTaskEvent_FailedHandled, OnlineTaskResult(2, 0), 0, "ABORTED",
         "DIALOG_OL_PICT_LOAD_ERROR"},
        {"a full storage reported, its question waits", NET::GSTaskEvent_Failed, OnlineTaskResult(0, 11), 0, nullptr,
         "none"},
        {"a time-out reported, its dialog waits", NET::GSTaskEvent_Failed, OnlineTaskResult(0, 18), 0, nullptr,
         PhotoShareDialogs::GetPictureErrorTextId(18)},
    };
    for (const Case& c : cases) {
        // A marker rather than an empty text: where "none" is still there afterwards, the dialog
        // recorded no error.
        ImageUpload::GetTally().lastError = "none";
        ImageUpload dialog(nullptr, &login, &dialogs);
        // The notification carries the event and the player's choice but no result code, so the
        // result has to be on the task before OnNotify is called.
        dialog.GetTask()->SetResult(c.result);
        dialog.OnNotify(dialog.GetTask().Get(), c.event, c.abortedByPlayer);
        EXPECT_EQ(dialog.HasResponded(), c.answer != nullptr) << c.what;
        if (c.answer) EXPECT_TRUE(dialog.GetResponseId().EqualsName(c.answer)) << c.what;
        EXPECT_EQ(ImageUpload::GetTally().lastError, c.error) << c.what;
    }
    // The same event that gives "OK" for the dialog's own task must do nothing when another object
    // sends it.
    IObject stranger;
    ImageUpload dialog(nullptr, &login, &dialogs);
    dialog.OnNotify(&stranger, NET::GSTaskEvent_SucceededHandled, 0);
    EXPECT_FALSE(dialog.HasResponded()) << "another sender is not the dialog's task";
}

TEST_F(PhotoUploadDialog, ALoginHandsTheProviderToTheList)
{
    ImageUpload dialog(nullptr, &login, &dialogs);
    dialog.Show(DialogInfo(), Params({{u"filename", u"Photo0001"}}), nullptr, 0);
    // Kept before the login succeeds, because the dialog gives up its pending pointer at the
    // handover; the comparison below shows that the list got this very provider and not a new one.
    ImageUploadProvider* provider = dialog.GetPendingProvider();
    ASSERT_NE(provider, nullptr);
    dialog.Update(0.04f);
    login.Send({ONLINE::LoginEvent::kSucceeded, 0, 0});
    EXPECT_EQ(dialog.GetPendingProvider(), nullptr);
    EXPECT_EQ(dialog.GetTask()->GetProvider(), provider);
    EXPECT_EQ(dialog.GetTask()->GetListState(), NET::TaskListState_StartStep);
    EXPECT_EQ(dialog.GetTask()->GetCurrentStep(), "GETRECORDLIMIT");
    EXPECT_EQ(ImageUpload::GetTally().loggedIn, 1u);
    EXPECT_EQ(ImageUpload::GetTally().steps, std::vector<std::string>{"GETRECORDLIMIT"})
        << "the list's first step, before the next update";
}

// A second upload finds the login made: the module answers inside the call. The show asks
// nothing and starts nothing (the dialogs show it under their lock); the first update asks,
// hears the answer and hands the provider to the list.
TEST_F(PhotoUploadDialog, ALoginAlreadyMadeStartsTheListFromTheUpdateNotTheShow)
{
    const ONLINE::LoginEvent made{ONLINE::LoginEvent::kSucceeded, 0, 0};
    login.eventInCall = &made;
    ImageUpload dialog(nullptr, &login, &dialogs);
    dialog.Show(DialogInfo(), Params({{u"filename", u"Photo0001"}}), nullptr, 0);
    ImageUploadProvider* provider = dialog.GetPendingProvider();
    ASSERT_NE(provider, nullptr);
    EXPECT_EQ(login.calls, 0);
    EXPECT_EQ(dialog.GetTask()->GetProvider(), nullptr) << "nothing runs inside the show";
    EXPECT_EQ(ImageUpload::GetTally().loggedIn, 0u);
    dialog.Update(0.04f);
    EXPECT_EQ(login.calls, 1);
    EXPECT_EQ(dialog.GetPendingProvider(), nullptr);
    EXPECT_EQ(dialog.GetTask()->GetProvider(), provider);
    EXPECT_EQ(ImageUpload::GetTally().loggedIn, 1u);
    // Fatal, because front() on an empty vector is undefined. Just the front is compared, as the
    // steps after it are not what this test is about.
    ASSERT_FALSE(ImageUpload::GetTally().steps.empty());
    EXPECT_EQ(ImageUpload::GetTally().steps.front(), "GETRECORDLIMIT");
    dialog.Update(0.04f);
    EXPECT_EQ(login.calls, 1) << "asked once";
}

// Given up before its first update, the dialog never asks for the login.
TEST_F(PhotoUploadDialog, BackBeforeTheFirstUpdateAsksNoLogin)
{
    ImageUpload dialog(nullptr, &login, &dialogs);
    dialog.Show(DialogInfo(), Params({{u"filename", u"Photo0001"}}), nullptr, 0);
    dialog.GiveUp();
    dialog.Update(0.04f);
    EXPECT_TRUE(dialog.GetResponseId().EqualsName("ABORTED"));
    EXPECT_EQ(login.calls, 0);
}

TEST_F(PhotoUploadDialog, TheReportKeepsTheStepsTheLastDialogsListCameToEachOnceInOrder)
{
    // Stands for what an earlier dialog left behind; Show has to clear it, or it would lead the
    // list of steps below.
    ImageUpload::GetTally().steps = {"GETTABLE"};
    ImageUpload dialog(nullptr, &login, &dialogs);
    dialog.Show(DialogInfo(), Params({{u"filename", u"Photo0001"}}), nullptr, 0);
    EXPECT_TRUE(ImageUpload::GetTally().steps.empty()) << "an earlier dialog's steps are forgotten";
    // "LOADFILE" held one frame and "UPLOADFILE" two: each is kept once.
    dialog.GetTask()->Run(NET::TaskListTask::NewProvider<Steps>(1, 2));
    // Eight frames: one is held on LOADFILE and two on UPLOADFILE, leaving five for the four steps
    // to pass. The first of them also asks for the login, but the scripted login does not answer
    // unless told, so the dialog's own provider does not take the list's place.
    for (int frame = 0; frame < 8; ++frame) dialog.Update(0.04f);
    EXPECT_EQ(ImageUpload::GetTally().steps,
              (std::vector<std::string>{"LOADFILE", "UPLOADFILE", "UPLOADPREVIEW", "CREATERECORD"}));
    EXPECT_EQ(ImageUpload::GetTally().lastStep, "CREATERECORD");
}

TEST_F(PhotoUploadDialog, TheStepTextChangesOnceAtTheFirstSendingStepAndTheBarFollowsTheList)
{
    ImageUpload dialog(nullptr, &login, &dialogs);
    // The dialog is never shown in this test, so the wait dialog is put up by hand for the switch
    // to take down.
    dialog.GetShareDialogs().ShowPleaseWait();
    dialog.GetTask()->Run(NET::TaskListTask::NewProvider<Steps>(1, 2));
    // This update is used up by the one held frame of LOADFILE, so the list is still at its first
    // step.
    dialog.Update(0.04f);
    EXPECT_EQ(dialog.GetInfoLabel().GetText().GetRow(), ImageUpload::kPreparingLine) << "LOADFILE is no sending step";
    EXPECT_FALSE(dialog.IsUploadShown());
    EXPECT_TRUE(dialog.GetShareDialogs().HasPleaseWait());
    EXPECT_EQ(dialog.GetProgress(), 0.0f) << "no step done yet";
    std::vector<float> bar;
    for (int frame = 0; frame < 8; ++frame) {
        dialog.Update(0.04f);
        bar.push_back(dialog.GetProgress());
    }
    EXPECT_TRUE(dialog.IsUploadShown());
    EXPECT_EQ(dialog.GetInfoLabel().GetText().GetRow(), ImageUpload::kSendingLine);
    EXPECT_EQ(ImageUpload::GetTally().sending, 1u) << "UPLOADFILE and UPLOADPREVIEW switch it once";
    EXPECT_FALSE(dialog.GetShareDialogs().HasPleaseWait()) << "the wait dialog goes with the switch";
    // After the first of the eight updates LOADFILE is through and UPLOADFILE is held, so one of
    // four steps is done: 1 / 4 = 0.25.
    EXPECT_FLOAT_EQ(bar.front(), 0.25f) << "one step of four done";
    EXPECT_FLOAT_EQ(bar.back(), 1.0f);
    // Equal neighbours are allowed, since the bar stands still while UPLOADFILE is held; it just
    // must not fall back.
    for (size_t i = 1; i < bar.size(); ++i) EXPECT_GE(bar[i], bar[i - 1]);
}

} // namespace ImageUploadTest
