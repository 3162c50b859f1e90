// Sharing a photo's dialogs and the task handler over them: each slot posts its dialog with
// its parameters and closes what it held first; closing an empty slot does nothing; the
// answers become the task's decisions (the full storage's "CANCEL" aborts, its "OK" goes
// on); a success is reported only when asked; each failure gets its text.
#include "game/menu/controllers/PhotoShareDialogs.h"
#include "game/menu/controllers/RemoteImagesEventHandler.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/dialogs/MessageDispatcher.h"
#include "game/dialogs/tests/RecordingDialogs.h"
#include "libs/network/base/OnlineTaskResult.h"

namespace {

using Dialogs = RecordingDialogs;

// First argument of half the failure cases below. The second number has its meaning only together
// with this one: (kLocal, 2) gives the checksum text, while (0, 2) raises no dialog at all.
const int32_t kLocal = 2;

} // namespace

// The recorder's closed ids follow the order of the posts: 1 the upload question, 2 the delete
// question, 3 and 4 the two upload dialogs. The questions share one slot and the upload dialog has
// another, so AskDelete closes 1 and ShowUpload leaves the question open.
TEST(PhotoShareDialogs, ClosingAnEmptySlotDoesNothingAndAPostClosesWhatTheSlotHeld)
{
    Dialogs d;
    {
        PhotoShareDialogs dialogs(&d);
        dialogs.CloseQuestion();
        dialogs.CloseUpload();
        dialogs.ClosePleaseWait();
        EXPECT_TRUE(d.closed.empty());
        dialogs.AskUpload();
        EXPECT_TRUE(d.Last("DIALOG_IMG_UPLOAD_REQUEST"));
        ASSERT_EQ(d.posted.back().params.size(), 1u);
        // rfind with position 0 is a starts-with test; what follows "page=" is left open.
        EXPECT_EQ(d.posted.back().params[0].rfind("page=", 0), 0u);
        EXPECT_EQ(dialogs.GetState(), PhotoShareDialogs::kUploadRequest);
        dialogs.AskDelete();
        EXPECT_EQ(d.closed, std::vector<uint64_t>{1}) << "the question before it went first";
        EXPECT_EQ(dialogs.GetState(), PhotoShareDialogs::kDeleteRequest);
        // A record id of -1 leaves the "recordid" parameter out; 42 in the next call adds it.
        dialogs.ShowUpload("Photo0001", -1);
        EXPECT_EQ(d.posted.back().params, std::vector<std::string>{"filename=Photo0001"});
        dialogs.ShowUpload("Photo0002", 42);
        EXPECT_EQ(d.posted.back().params, (std::vector<std::string>{"filename=Photo0002", "recordid=42"}));
        dialogs.CloseQuestion();
        EXPECT_EQ(dialogs.GetState(), PhotoShareDialogs::kNone);
        // Forgets the closes made so far (1, 3 and 2), so that the check after the scope sees the
        // destructor's close alone.
        d.closed.clear();
    }
    EXPECT_EQ(d.closed, std::vector<uint64_t>{4}) << "going away closes the upload dialog it still held";
}

// Result (0, 11) stands for the full storage here. The decision column holds the plain number Poll
// gives back: 2 goes on, 3 aborts, so "NO" and a dialog closed without a choice count like
// "CANCEL".
TEST(PhotoShareDialogs, TheFullStoragesCancelAbortsTheTaskAndItsOkGoesOn)
{
    struct Case {
        const char* answer;
        int32_t decision;
    } cases[] = {{"CANCEL", 3}, {"OK", 2}, {"YES", 2}, {"NO", 3}, {"CLOSED_RESPONSE", 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        Dialogs d;
        PhotoShareDialogs dialogs(&d);
        RemoteImagesEventHandler handler(dialogs, true);
        EXPECT_EQ(handler.OnResult(OnlineTaskResult(0, 11)), RemoteImagesEventHandler::kWait);
        EXPECT_TRUE(d.Last("DIALOG_IMG_FULL_REQUEST"));
        EXPECT_EQ(handler.Poll(), RemoteImagesEventHandler::kWait) << "not answered yet";
        d.Answer(c.answer);
        EXPECT_EQ(handler.Poll(), c.decision);
    }
}

// The handler's second argument decides whether a success is told. With false, (0, 0) goes
// straight on; with true it posts the done dialog and waits. Result (0, 2) goes on without waiting
// even for the handler that tells.
TEST(PhotoShareDialogs, ASuccessIsReportedOnlyWhenAskedAndEachFailureGetsItsText)
{
    {
        Dialogs d;
        PhotoShareDialogs dialogs(&d);
        RemoteImagesEventHandler quiet(dialogs, false);
        EXPECT_EQ(quiet.OnResult(OnlineTaskResult(0, 0)), RemoteImagesEventHandler::kGoOn);
        EXPECT_TRUE(d.posted.empty()) << "no dialog";
        RemoteImagesEventHandler told(dialogs, true);
        EXPECT_EQ(told.OnResult(OnlineTaskResult(0, 0)), RemoteImagesEventHandler::kWait);
        EXPECT_TRUE(d.Last("DIALOG_IMG_UPL_DONE"));
        EXPECT_EQ(told.OnResult(OnlineTaskResult(0, 2)), RemoteImagesEventHandler::kGoOn);
    }
    const struct Case {
        OnlineTaskResult result;
        const char* text;
    } cases[] = {
        {OnlineTaskResult(kLocal, 0), "DIALOG_OL_PICT_LOAD_ERROR"},
        {OnlineTaskResult(kLocal, 1), "DIALOG_OL_PICT_QUALITY"},
        {OnlineTaskResult(kLocal, 2), "DIALOG_PHOTO_UPLOAD_ERROR_CHECKSUM"},
        {OnlineTaskResult(kLocal, 3), "DIALOG_PHOTO_ERROR_OFFENSIVE_CONTENT"},
        {OnlineTaskResult(kLocal, 4), "DIALOG_OL_PICT_ERROR"},
        {OnlineTaskResult(0, 10), "DIALOG_OL_PICT_FULL"},
        {OnlineTaskResult(0, 18), "DIALOG_OL_PICT_UPLOAD_TIMEOUT"},
        {OnlineTaskResult(0, 7), "DIALOG_OL_PICT_UPLOAD_ERROR"},
    };
    // A fresh recorder and handler for each row, so that the last post and its answer belong to
    // this failure. The handler waits here too: the task stands still until the player has read
    // the error.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Dialogs d;
        PhotoShareDialogs dialogs(&d);
        RemoteImagesEventHandler handler(dialogs, true);
        EXPECT_EQ(handler.OnResult(c.result), RemoteImagesEventHandler::kWait);
        ASSERT_TRUE(d.Last("DIALOG_IMG_ERROR"));
        EXPECT_EQ(d.posted.back().params, std::vector<std::string>{std::string("errortext=") + c.text});
        EXPECT_EQ(d.posted.back().expected, 1u) << "answered with OK";
        d.Answer("OK");
        // "OK" counts as the yes of an error dialog, so the state comes back as kError and tells
        // which dialog was confirmed.
        EXPECT_EQ(dialogs.GetStateIfYes(), PhotoShareDialogs::kError);
    }
}
