// The online photo page's action on the selected photo: it asks whether to delete it, or,
// while the player's storage is full and a photo waits for its upload, whether the waiting
// photo replaces it. A delete agreed deletes the selected record; an overwrite agreed opens
// the upload dialog for the waiting photo and that record, and the dialog's end leaves the
// page; a refusal changes nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "fsm/tests/RecordingFlow.h"
#include "game/dialogs/MessageDispatcher.h"
#include "game/dialogs/tests/RecordingDialogs.h"
#include "game/menu/controllers/PhotoShareDialogs.h"
#include "game/online/controllers/OL_RemoteImageController.h"
#include "game/online/tests/PictureBytes.h"
#include "libs/db/OnlineConfig.h"
#include "libs/db/PhotoRecord.h"
#include "libs/genericlib/MetadataRegistryContext.h"
#include "libs/genericlib/ObjectId.h"
#include "libs/onlinelib/ILoginModule.h"
#include "libs/onlinelib/LoginModule.h"

namespace remote_image_answers_test {

using Dialogs = RecordingDialogs;

// Derives the two file numbers from the record id so that they can be told apart: record 7 gets
// clip 70 and thumbnail 71.
void AddPhoto(DB::PhotoRecord& photos, int32_t record)
{
    photos.AppendRecordFrom({{"recordid", ZUN::GVariant::FromInt(record)},
                             {"STAT_IMAGE_CLIP", ZUN::GVariant::FromInt(record * 10)},
                             {"STAT_IMAGE_THUMB", ZUN::GVariant::FromInt(record * 10 + 1)}});
}

// Drives the controller with recorded dialogs, labels and deletes, so a test plays the player's
// answers and the service's results itself. Two photo lists are involved: `photos` is the one the
// page shows, while the record in the shared online configuration decides whether the storage is
// full.
class RemoteImageAnswers : public ::testing::Test {
protected:
    void SetUp() override { AddPhoto(photos, 7); }
    void TearDown() override
    {
        // The controller goes first, while the objects it was given pointers to, and the vector
        // its deleter writes to, still exist.
        controller.reset();
        DB::OnlineConfig& online = DB::GetOnlineConfig();
        // The online configuration outlives the test. A waiting photo name or a full record left
        // in it would open the next test's page in overwrite mode.
        online.m_PhotoRecord.Reset();
        online.m_RemotePictureState.SetName(1, "");
    }
    // The page as the gallery leaves it: with `full`, the service's storage is full (one
    // photo of a limit of one) and the photo "Photo0001" waits for its upload.
    void Open(bool full)
    {
        // The reset lets Open run several times in one test, since a second AddPhoto would
        // otherwise come on top of the first.
        DB::OnlineConfig& online = DB::GetOnlineConfig();
        online.m_PhotoRecord.Reset();
        if (full) {
            online.m_PhotoRecord.SetRecordLimit(1);
            AddPhoto(online.m_PhotoRecord, 7);
            online.m_RemotePictureState.SetName(1, "Photo0001");
        }
        controller = std::make_unique<OL_RemoteImageController>(nullptr, &registry, &labels, nullptr);
        // Dispatcher, records and deleter are in place before the list is reported as ended,
        // because that report is what readies the page for the player's action.
        controller->SetDialogDispatcher(&dialogs);
        controller->SetRecords(&photos);
        // Only notes the record and reports whether the delete started. How the delete ended is
        // told separately, by the test calling OnDeleteEnded.
        controller->SetDeleter([this](int32_t record) {
            deleted.push_back(record);
            return deleteStarts;
        });
        controller->OnListEnded(true);
    }
    ZUN::CXR_MetadataRegistryContext registry;
    RecordingFlow labels;
    Dialogs dialogs;
    DB::PhotoRecord photos;
    std::unique_ptr<OL_RemoteImageController> controller;
    std::vector<int32_t> deleted;
    bool deleteStarts = true;
};

TEST_F(RemoteImageAnswers, TheActionAsksToDeleteAndOnlyAYesDeletesTheSelectedRecord)
{
    const struct Case {
        // "YES" and "OK" both count as agreement; the remaining answers, closing the dialog among
        // them, count as refusal.
        const char* answer;
        size_t deletes;
    } cases[] = {{"YES", 1}, {"OK", 1}, {"NO", 0}, {"CANCEL", 0}, {"CLOSED_RESPONSE", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        // The fixture lives through the whole loop, so what the previous answer left behind is
        // cleared and a new page is opened for each case.
        deleted.clear();
        dialogs.posted.clear();
        Open(false);
        EXPECT_FALSE(controller->IsOverwriteMode());
        controller->HandleEvent("DELETE", ZUN::GVariant());
        ASSERT_TRUE(dialogs.Last("DIALOG_IMG_DELETE_REQUEST"));
        controller->Update(0.f);
        EXPECT_TRUE(deleted.empty()) << "nothing before the answer";
        dialogs.Answer(c.answer);
        // The first update may act on the answer. The second must find the question closed, or the
        // delete would run twice.
        controller->Update(0.f);
        controller->Update(0.f);
        EXPECT_EQ(deleted.size(), c.deletes) << "once, however many frames follow";
        if (c.deletes) EXPECT_EQ(deleted[0], 7);
        EXPECT_FALSE(controller->GetDialogs().HasQuestion()) << "the answered question is closed";
        // The player waits while the delete runs; no upload for a delete.
        ASSERT_EQ(dialogs.posted.size(), c.deletes ? 2u : 1u);
        // The first posted dialog is the question, so the waiting dialog can only be the second.
        // The size check above protects this index.
        if (c.deletes) EXPECT_EQ(dialogs.posted[1].dialog, ZUN::CObjectId("ONLINE_PLEASE_WAIT"));
        EXPECT_TRUE(labels.labels.empty());
    }
}

TEST_F(RemoteImageAnswers, ADeleteThatFailsEndsThePageAndOneThatEndsWellStaysOnIt)
{
    Open(false);
    // The change counters are static and shared by the tests, so the test compares with the value
    // before instead of expecting an absolute count.
    const int32_t deletedBefore = OL_RemoteImageController::GetChanges().deleted;
    controller->HandleEvent("DELETE", ZUN::GVariant());
    dialogs.Answer("YES");
    controller->Update(0.f);
    controller->OnDeleteEnded(true);
    EXPECT_EQ(OL_RemoteImageController::GetChanges().deleted, deletedBefore + 1);
    EXPECT_TRUE(labels.labels.empty());
    EXPECT_FALSE(controller->HasFailed());

    // The first delete has ended, so the page accepts another request and the same steps can be
    // played with a failing end.
    controller->HandleEvent("DELETE", ZUN::GVariant());
    dialogs.Answer("YES");
    controller->Update(0.f);
    controller->OnDeleteEnded(false);
    EXPECT_TRUE(controller->HasFailed());
    EXPECT_EQ(labels.labels, (std::vector<std::string>{"BACK"}));
    // The failed delete is already over, so a late success belongs to nothing and must not raise
    // the counter.
    controller->OnDeleteEnded(true);
    EXPECT_EQ(OL_RemoteImageController::GetChanges().deleted, deletedBefore + 1) << "no delete of the page runs";
}

TEST_F(RemoteImageAnswers, AFullStorageAsksToReplaceAndAYesUploadsTheWaitingPhotoIntoTheSelectedRecord)
{
    Open(true);
    ASSERT_TRUE(controller->IsOverwriteMode());
    // The same event serves both actions; overwrite mode alone decides which question is asked.
    controller->HandleEvent("DELETE", ZUN::GVariant());
    ASSERT_TRUE(dialogs.Last("DIALOG_IMG_OVERWRITE_REQUEST"));
    dialogs.Answer("YES");
    controller->Update(0.f);
    EXPECT_TRUE(deleted.empty()) << "the stored photo is replaced, not deleted";
    ASSERT_TRUE(dialogs.Last("DIALOG_IMG_UPLOAD"));
    // The parameters are compared in order. The file is the photo waiting for its upload, while
    // the record is the selected one whose place it takes.
    EXPECT_EQ(dialogs.posted.back().params, (std::vector<std::string>{"filename=Photo0001", "recordid=7"}));
    // An update without an answer from the upload dialog must neither leave the page nor post a
    // third dialog.
    controller->Update(0.f);
    EXPECT_TRUE(labels.labels.empty()) << "the page waits for the upload";
    EXPECT_EQ(dialogs.posted.size(), 2u);

    dialogs.Answer("OK");
    controller->Update(0.f);
    EXPECT_EQ(labels.labels, (std::vector<std::string>{"BACK"}));
    EXPECT_FALSE(controller->GetDialogs().HasUpload()) << "the ended upload dialog is closed";
    // The static change record keeps which photo was replaced and how the upload was answered, and
    // both remain readable after the label has been fired.
    EXPECT_EQ(OL_RemoteImageController::GetChanges().lastReplacedRecord, 7);
    EXPECT_EQ(OL_RemoteImageController::GetChanges().lastUploadAnswer, "OK");
    controller->Update(0.f);
    EXPECT_EQ(labels.labels.size(), 1u) << "the page is left once";
}

TEST_F(RemoteImageAnswers, ARefusedReplacementOrNoSelectedPhotoSendsNothing)
{
    Open(true);
    controller->HandleEvent("DELETE", ZUN::GVariant());
    ASSERT_TRUE(dialogs.Last("DIALOG_IMG_OVERWRITE_REQUEST"));
    dialogs.Answer("NO");
    controller->Update(0.f);
    // The one dialog is the question itself, so the refusal added nothing.
    EXPECT_EQ(dialogs.posted.size(), 1u) << "no upload dialog";
    EXPECT_TRUE(labels.labels.empty());

    // The list holds a single photo, so position 5 selects none. The count still includes the
    // earlier question and must stay at 1.
    controller->Select(5);
    controller->HandleEvent("DELETE", ZUN::GVariant());
    EXPECT_EQ(dialogs.posted.size(), 1u) << "no photo selected: nothing asked";
}

TEST_F(RemoteImageAnswers, AnUploadGivenUpStillEndsThePage)
{
    // The end of the upload dialog is what leaves the page, not its success: "ABORTED" fires the
    // same label as "OK", and only the stored answer tells them apart.
    Open(true);
    controller->HandleEvent("DELETE", ZUN::GVariant());
    dialogs.Answer("YES");
    controller->Update(0.f);
    ASSERT_TRUE(dialogs.Last("DIALOG_IMG_UPLOAD"));
    dialogs.Answer("ABORTED");
    controller->Update(0.f);
    EXPECT_EQ(labels.labels, (std::vector<std::string>{"BACK"}));
    EXPECT_EQ(OL_RemoteImageController::GetChanges().lastUploadAnswer, "ABORTED");
}

TEST_F(RemoteImageAnswers, ThePagesBackLeavesItUnlessThePictureOrTheUploadIsUp)
{
    Open(true);
    const std::vector<uint8_t> picture = PictureBytes(8, 4);
    // Fills the buffer at once but does not report the end. The picture counts as arrived only
    // with the OnPictureDownloaded call below.
    controller->SetDownloader([&picture](int32_t, std::vector<uint8_t>& buffer, uint32_t) {
        std::copy(picture.begin(), picture.end(), buffer.begin());
        return true;
    });
    // 70 is the clip file of record 7. The declared size is only an upper check before the
    // download; the real byte count comes with the completion.
    ASSERT_TRUE(controller->RequestPicture(70, 1000));
    controller->OnPictureDownloaded(70, uint32_t(picture.size()), true);
    ASSERT_TRUE(controller->IsViewingBigPhoto());
    controller->HandleEvent("BACK", ZUN::GVariant());
    EXPECT_TRUE(labels.labels.empty()) << "the picture's back returns to the list";
    // Closes the picture, after which the page's own events work again. Without this step "BACK"
    // would go on being left to the picture.
    controller->HandleEvent("GO_BACK_FROM_VIEW", ZUN::GVariant());
    controller->HandleEvent("DELETE", ZUN::GVariant());
    dialogs.Answer("YES");
    controller->Update(0.f);
    ASSERT_TRUE(controller->GetDialogs().HasUpload());
    controller->HandleEvent("BACK", ZUN::GVariant());
    EXPECT_TRUE(labels.labels.empty()) << "the upload under way is not left behind";
    dialogs.Answer("ABORTED");
    controller->Update(0.f);
    // The ended upload has already fired "BACK" once. Clearing the labels makes sure the last
    // check sees the one from the page's own event.
    labels.labels.clear();
    controller->HandleEvent("BACK", ZUN::GVariant());
    EXPECT_EQ(labels.labels, (std::vector<std::string>{"BACK"}));
}

// A login module whose login is gone.
struct LostLogin : ONLINE::ILoginModule {
    // Answers with the descriptor of the regular login module, so code that looks at the type sees
    // that one.
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &ONLINE::LoginModule::kType; }
    int32_t Login(ONLINE::LoginListener*, bool, bool, bool) override { return OnlineLogin_Running; }
    int32_t Logout() override { return 0; }
    const char* GetErrorDialogId(int32_t, bool) const override { return "DIALOG_OL_LOGIN_ERROR"; }
    // The answer the test is about. Login above reports a running login but never calls its
    // listener, so this state does not change.
    bool IsLoggedIn() const override { return false; }
    void RemoveListener(ONLINE::LoginListener*) override {}
};

TEST_F(RemoteImageAnswers, ALoginLostWhileTheUploadRunsIsTheUploadsToTell)
{
    LostLogin lost;
    Open(true);
    // The module is set only after the page is open, so the login counts as lost during the page's
    // life and not while it opens.
    controller->SetLoginModule(&lost);
    controller->HandleEvent("DELETE", ZUN::GVariant());
    dialogs.Answer("YES");
    controller->Update(0.f);
    ASSERT_TRUE(controller->GetDialogs().HasUpload());
    // Counted after the upload dialog is up, so an extra login error dialog from the next update
    // would show as a difference.
    const size_t posted = dialogs.posted.size();
    // With the upload running, this update must neither fail the page nor post a dialog of its
    // own. The page ends later through the upload's answer, with a single "BACK".
    controller->Update(0.f);
    EXPECT_FALSE(controller->HasFailed());
    EXPECT_EQ(dialogs.posted.size(), posted);
    dialogs.Answer("ABORTED");
    controller->Update(0.f);
    EXPECT_EQ(labels.labels, (std::vector<std::string>{"BACK"}));
}

} // namespace remote_image_answers_test
