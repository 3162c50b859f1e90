// The online photo page: the page logs in and then reads the player's photos, lists them
// (number and driver), shows the selected photo's texts, asks for the selected photo's
// picture, and ends the page when the list fails; a failed login and a login lost while the
// page rests on its list are told first, and the player waits while the login, the list, a
// delete or a download runs.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "fsm/tests/RecordingFlow.h"
#include "game/dialogs/tests/RecordingDialogs.h"
#include "game/online/controllers/OL_RemoteImageController.h"
#include "game/online/models/ImageListModel.h"
#include "game/online/tests/PictureBytes.h"
#include "game/online/views/OL_RemoteImageView.h"
#include "libs/db/PhotoRecord.h"
#include "libs/genericlib/Memory.h"
#include "libs/genericlib/MetadataRegistryContext.h"
#include "libs/genericlib/ObjectId.h"
#include "libs/onlinelib/ILoginModule.h"
#include "libs/onlinelib/LoginModule.h"
#include "libs/plixplayer/InputMng.h"
#include "libs/plixplayer/TransitionMng.h"
#include "libs/text/TextEntry.h"
#include "libs/widget/Label.h"

namespace remote_image_page_test {

// Answers each login with the event it is told to send inside the call.
struct FakeLogin : ONLINE::ILoginModule {
    // Gives the real login module's descriptor, so code that checks the type takes the fake for
    // that module.
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &ONLINE::LoginModule::kType; }
    // Stores the listener before sending the event, so a listener that removes itself while
    // handling it finds its own pointer in heard and clears it. With an event kind of 0 nothing is
    // sent, and the login stays open until a test calls the stored listener itself.
    int32_t Login(ONLINE::LoginListener* listener, bool, bool, bool) override
    {
        ++calls;
        heard = listener;
        if (inCall.kind != 0) (*listener)(inCall);
        return answer;
    }
    int32_t Logout() override { return 0; }
    const char* GetErrorDialogId(int32_t, bool) const override { return "DIALOG_OL_LOGIN_ERROR"; }
    bool IsLoggedIn() const override { return loggedIn; }
    // Drops the stored pointer when that same listener is removed; the removal of a different
    // listener leaves the current one in place.
    void RemoveListener(ONLINE::LoginListener* listener) override
    {
        if (heard == listener) heard = nullptr;
    }
    ONLINE::LoginListener* heard = nullptr;
    // By default the login succeeds inside the call, so a page being activated gets its event
    // before Login has returned.
    ONLINE::LoginEvent inCall{ONLINE::LoginEvent::kSucceeded, 0, 0};
    // The returned code is independent of the event. A test that wants a login still running has
    // to set this to OnlineLogin_Running and also empty inCall.
    int32_t answer = OnlineLogin_Done;
    int calls = 0;
    // Read through IsLoggedIn and not changed by the events, so a test can take the login away
    // later without any event reaching the listener.
    bool loggedIn = true;
};

// 2026-03-04 05:06:07 UTC.
constexpr int64_t kTaken = 1772600767;

// Appends one record holding the fields the tests need. The thumbnail's number is the clip's plus
// one: clip 100 gives thumbnail 101, so a download of 100 is known to be the picture and not the
// thumbnail. No picture size, rally or car is written, which is why the tests expect the fallback
// texts for those and the buffer's full size for the download.
void AddPhoto(DB::PhotoRecord& photos, int32_t record, int32_t clip, uint32_t pilot, int64_t taken = kTaken)
{
    photos.AppendRecordFrom({{"recordid", ZUN::GVariant::FromInt(record)},
                             {"STAT_IMAGE_CLIP", ZUN::GVariant::FromInt(clip)},
                             {"STAT_IMAGE_THUMB", ZUN::GVariant::FromInt(clip + 1)},
                             {"STAT_PILOT", ZUN::GVariant::FromInt(int32_t(pilot))},
                             {"STAT_CREATION", ZUN::GVariant::FromCalendarTime(taken)}});
}

// A missing parameter comes back as a visible word, so the comparison fails with a readable text
// instead of reading through a null pointer.
std::u16string Param(const TextLib::TextEntry& text, const char16_t* name)
{
    const TextLib::TextEntryParam* param = text.FindParam(name);
    return param ? std::u16string(param->text.c_str()) : u"(none)";
}

// Members are destroyed in reverse order, so the controller goes before the registry, flow, login,
// records and dialogs it was given pointers to. Keep anything new that the controller uses while
// it is being destroyed above it.
class RemoteImagePage : public ::testing::Test {
protected:
    // The loader and the downloader only note that they were asked and answer whether the work
    // started. Nothing finishes by itself: a test reports the end with OnListEnded or
    // OnPictureDownloaded, and can check the state in between.
    void SetUp() override
    {
        controller.SetRecords(&photos);
        controller.SetLoginModule(&login);
        controller.SetListLoader([this] {
            ++listsStarted;
            return listStarts;
        });
        controller.SetDownloader([this](int32_t file, std::vector<uint8_t>& buffer, uint32_t size) {
            downloads.push_back(file);
            sizes.push_back(size);
            // The copy writes through begin() and does not grow the vector, so the buffer must
            // already hold at least picture.size() bytes when the downloader is called.
            std::copy(picture.begin(), picture.end(), buffer.begin());
            return true;
        });
    }
    ZUN::CXR_MetadataRegistryContext registry;
    RecordingFlow labels;
    FakeLogin login;
    DB::PhotoRecord photos;
    // The dialogs the page posts, when a test records them (before the page: the page's
    // dialogs are released into it as the page goes).
    RecordingDialogs dialogs;
    // The first and last arguments stay null in this fixture. No dialog dispatcher is set here
    // either; RemoteImageWaits adds one for the tests that look at dialogs.
    OL_RemoteImageController controller{nullptr, &registry, &labels, nullptr};
    int listsStarted = 0;
    bool listStarts = true;
    std::vector<int32_t> downloads;
    std::vector<uint32_t> sizes;
    // What the service sends for a picture, and its size.
    const std::vector<uint8_t> picture = PictureBytes(8, 4);
    // Taken from picture's size, so it has to be declared after it. Tests hand it to
    // OnPictureDownloaded as the number of bytes received.
    const uint32_t sent = uint32_t(picture.size());
};

// The login succeeds inside OnActivate, so the list loader has already run once when that call
// returns. The page counts as connected only after OnListEnded, which also selects row 0.
TEST_F(RemoteImagePage, ThePhotosAreReadOnceLoggedInAndTheFirstIsSelectedWithItsTexts)
{
    AddPhoto(photos, 7, 100, ImageListModel::CustomDriverFold());
    // A second record with another pilot shows that the texts checked below come from the selected
    // row, the first.
    AddPhoto(photos, 8, 200, 0x1234u);
    controller.OnActivate();
    EXPECT_EQ(login.calls, 1);
    EXPECT_EQ(listsStarted, 1) << "logged in already: the list is read at once";
    EXPECT_FALSE(controller.IsConnected()) << "not before the list has been read";
    controller.OnListEnded(true);
    EXPECT_TRUE(controller.IsConnected());
    EXPECT_EQ(controller.GetSelected(), 0);
    const DataView::Photo& photo = controller.GetPhoto();
    EXPECT_TRUE(photo.DriverName.HasId(ZUN::CObjectId("CUSTOM_DRIVER")));
    EXPECT_TRUE(photo.RallyName.HasId(ZUN::CObjectId("NODLC_RALLY"))) << "a rally the database lacks";
    EXPECT_TRUE(photo.CarName.HasId(ZUN::CObjectId("EMPTY_STRING"))) << "a car the database lacks";
    // The date is a dictionary format with its parts as parameters, padded with zeros: month 3 is
    // given as "03". The expected parts are those of kTaken in UTC, so a conversion to the
    // machine's own time zone would fail here on most machines.
    EXPECT_TRUE(photo.Date.HasId(ZUN::CObjectId("DATE_TIME_FORMAT")));
    EXPECT_EQ(Param(photo.Date, u"yyyy"), u"2026");
    EXPECT_EQ(Param(photo.Date, u"mm"), u"03");
    EXPECT_EQ(Param(photo.Date, u"dd"), u"04");
    EXPECT_EQ(Param(photo.Date, u"hh"), u"05");
    EXPECT_EQ(Param(photo.Date, u"min"), u"06");
    EXPECT_EQ(Param(photo.Date, u"ss"), u"07");
    EXPECT_STREQ(photo.Icon, OL_RemoteImageController::kThumbnailIcon);
    EXPECT_STREQ(photo.BigIcon, OL_RemoteImageController::kPictureIcon);
    // A list that was read successfully leaves the flow where it is: no label is fired.
    EXPECT_TRUE(labels.labels.empty());
}

// With one photo the only valid index is 0. The loop takes -1 and 1, the values just outside on
// both sides, and 5 further off, and expects four empty texts and a refused picture request for
// each.
TEST_F(RemoteImagePage, WithoutAValidSelectionThePhotoTextsAreEmpty)
{
    AddPhoto(photos, 7, 100, ImageListModel::CustomDriverFold());
    // The list's end is reported without OnActivate. The records are already filled, so this call
    // is enough to select the first photo.
    controller.OnListEnded(true);
    for (int32_t index : {-1, 1, 5}) {
        controller.HandleEvent("SELECT", ZUN::GVariant::FromInt(index));
        const DataView::Photo& photo = controller.GetPhoto();
        for (const TextLib::TextEntry* text : {&photo.RallyName, &photo.DriverName, &photo.Date, &photo.CarName})
            EXPECT_TRUE(text->HasId(ZUN::CObjectId("EMPTY_STRING"))) << index;
        // The refusal has to come before the downloader is called; the empty downloads list after
        // the loop confirms that.
        EXPECT_FALSE(controller.RequestSelectedPicture()) << index;
    }
    EXPECT_TRUE(downloads.empty());
    // A valid index brings the texts back, so an invalid selection empties what is shown but does
    // not lose the records.
    controller.HandleEvent("SELECT", ZUN::GVariant::FromInt(0));
    EXPECT_TRUE(controller.GetPhoto().DriverName.HasId(ZUN::CObjectId("CUSTOM_DRIVER")));
}

// Covers the two ways a list can fail after a good login: the loader refuses to start, or it
// starts and then ends with failure. Both must leave the page failed, not connected, and with a
// single BACK.
TEST_F(RemoteImagePage, AFailedListEndsThePage)
{
    const struct {
        ONLINE::LoginEvent event;
        // The loader's answer. With false there is no end to report, so the page has to fail
        // inside OnActivate itself.
        bool listStarts;
        bool listSucceeds;
        int lists;
    } cases[] = {
        {{ONLINE::LoginEvent::kSucceeded, 0, 0}, false, true, 1},
        {{ONLINE::LoginEvent::kSucceeded, 0, 0}, true, false, 1},
    };
    // A new controller is made for each case, so no failed state or label carries over. It is
    // declared after its flow, login and registry and is destroyed before them.
    for (const auto& each : cases) {
        RecordingFlow fired;
        FakeLogin refusing;
        refusing.inCall = each.event;
        ZUN::CXR_MetadataRegistryContext own;
        OL_RemoteImageController page(nullptr, &own, &fired, nullptr);
        page.SetRecords(&photos);
        page.SetLoginModule(&refusing);
        int lists = 0;
        const bool starts = each.listStarts;
        page.SetListLoader([&lists, starts] {
            ++lists;
            return starts;
        });
        page.OnActivate();
        // The end is reported only if the loader was asked and said it started. In the first case
        // this is skipped and listSucceeds is not read.
        if (lists > 0 && starts) page.OnListEnded(each.listSucceeds);
        EXPECT_EQ(lists, each.lists);
        EXPECT_TRUE(page.HasFailed());
        EXPECT_FALSE(page.IsConnected());
        // Comparing the whole list also catches a second BACK. Without a dialog dispatcher there
        // is no answer to wait for, so the label is there without a call to Update.
        EXPECT_EQ(fired.labels, (std::vector<std::string>{"BACK"}));
    }
}

// Follows one picture through its states: selected, downloaded, shown, left, and shown again from
// memory. The second photo is used so that a request for the first one's clip, 100, would be
// noticed.
TEST_F(RemoteImagePage, ShowAsksForTheSelectedPhotosPictureOnceAndBackReturnsToTheList)
{
    AddPhoto(photos, 7, 100, ImageListModel::CustomDriverFold());
    AddPhoto(photos, 8, 200, ImageListModel::CustomDriverFold());
    controller.OnListEnded(true);
    controller.HandleEvent("SELECT", ZUN::GVariant::FromInt(1));
    controller.HandleEvent("SHOW", ZUN::GVariant());
    ASSERT_EQ(downloads, (std::vector<int32_t>{200}));
    EXPECT_EQ(sizes, (std::vector<uint32_t>{OL_RemoteImageController::kPictureBufferBytes}))
        << "a record without the picture's size is bounded by the buffer";
    // The clip number passed here is the one that was asked for. It also forms the name of the big
    // picture, so clip 200 gives "PhotoViewImage_200".
    controller.OnPictureDownloaded(200, sent, true);
    EXPECT_TRUE(controller.IsViewingBigPhoto());
    EXPECT_STREQ(controller.GetPhoto().BigIcon, "PhotoViewImage_200");
    EXPECT_TRUE(controller.GetPhoto().BigLoaded);

    // Leaving the picture does two things: the view flag is cleared at once, and the exiting flag
    // is raised and stays up until RESETEXITING arrives.
    controller.HandleEvent("GO_BACK_FROM_VIEW", ZUN::GVariant());
    EXPECT_FALSE(controller.IsViewingBigPhoto());
    EXPECT_TRUE(controller.IsExiting());
    controller.HandleEvent("RESETEXITING", ZUN::GVariant());
    EXPECT_FALSE(controller.IsExiting());

    // The selection is still index 1 and clip 200 is still held, so SHOW opens the picture again
    // and downloads keeps its single entry.
    controller.HandleEvent("SHOW", ZUN::GVariant());
    EXPECT_EQ(downloads, (std::vector<int32_t>{200})) << "the held picture shows again without a download";
    EXPECT_TRUE(controller.IsViewingBigPhoto());
}

// The first SHOW starts clip 100. Selecting the other photo is allowed while it runs, but the
// second SHOW must not reach the downloader; downloads stays at one entry until the end of 100 has
// been reported.
TEST_F(RemoteImagePage, OnlyOneDownloadRunsAtATime)
{
    AddPhoto(photos, 7, 100, ImageListModel::CustomDriverFold());
    AddPhoto(photos, 8, 200, ImageListModel::CustomDriverFold());
    controller.OnListEnded(true);
    controller.HandleEvent("SHOW", ZUN::GVariant());
    controller.HandleEvent("SELECT", ZUN::GVariant::FromInt(1));
    controller.HandleEvent("SHOW", ZUN::GVariant());
    EXPECT_EQ(downloads, (std::vector<int32_t>{100}));
    controller.OnPictureDownloaded(100, sent, true);
    // With the first download ended, the same event for the same selection now goes through and
    // adds clip 200.
    controller.HandleEvent("SHOW", ZUN::GVariant());
    EXPECT_EQ(downloads, (std::vector<int32_t>{100, 200}));
}

// The model keeps a pointer to the records and copies nothing at construction: it is made over an
// empty table, where first and last are both -1, and after two appends it reports rows 0 to 1
// without being rebuilt.
TEST(ImageListModel, ARowShowsItsNumberItsPhotosDriverAndItsRally)
{
    DB::PhotoRecord photos;
    ImageListModel model(&photos);
    EXPECT_EQ(model.GetFirst(), -1);
    EXPECT_EQ(model.GetLast(), -1);
    AddPhoto(photos, 1, 10, ImageListModel::CustomDriverFold());
    // A pilot number the model does not know, so the driver cell of row 1 has nothing to show.
    AddPhoto(photos, 2, 20, 0xBADu);
    EXPECT_EQ(model.GetFirst(), 0);
    EXPECT_EQ(model.GetLast(), 1);
    const struct {
        int32_t row;
        uint32_t column;
        // The expected return value of GetText. False is wanted for the unknown driver, for row 2,
        // one past the last, and for row -1.
        bool given;
        const char* id;
        // Row numbers are literal text counted from 1, so row 0 gives "1". Driver and rally are
        // dictionary ids and are checked through id instead; the unused one of the two stays null
        // and is skipped.
        const char16_t* literal;
    } cases[] = {
        {0, 0, true, nullptr, u"1"},         {1, 0, true, nullptr, u"2"},
        {0, 1, true, "CUSTOM_DRIVER", nullptr}, {1, 1, false, nullptr, nullptr},
        {0, 2, true, "NODLC_RALLY", nullptr}, {2, 0, false, nullptr, nullptr},
        {-1, 0, false, nullptr, nullptr},
    };
    for (const auto& each : cases) {
        TextLib::TextEntry text;
        EXPECT_EQ(model.GetText(each.row, each.column, &text), each.given) << each.row << "," << each.column;
        if (each.id) EXPECT_TRUE(text.HasId(ZUN::CObjectId(each.id))) << each.row;
        if (each.literal) EXPECT_EQ(std::u16string(text.GetLiteralText().c_str()), each.literal) << each.row;
    }
}

// The page with its eight rows and its photo labels, as the page descriptor makes them.
class RemoteImageList : public RemoteImagePage {
protected:
    // Runs the base setup first, so the controller has its records, login and loaders before the
    // page is attached to it. The widgets are added before SetController, and the fixture keeps no
    // pointers to them: later lookups go through the page by row and name.
    void SetUp() override
    {
        RemoteImagePage::SetUp();
        for (int32_t i = 0; i < OL_RemoteImageView::kRowCount; ++i) {
            // The names run from BTN_slot0 upwards in step with the row index, so GetRow(i) can be
            // matched to the widget made in round i.
            auto* row = MemNew<Widgets::Widget>(("BTN_slot" + std::to_string(i)).c_str());
            for (const char* column : {"TXT_num", "TXT_op_value", "TXT_op_value2"})
                row->AddChild(MemNew<Widgets::Label>(column));
            page.AddWidget(row);
        }
        for (const char* name : {"TXT_track", "TXT_driver_name", "TXT_car", "TXT_data", "TXT_corrupt_photo"})
            page.AddWidget(MemNew<Widgets::Label>(name));
        page.SetController(&controller);
    }
    // Reads a literal text such as the row number. A column that is missing or is no label gives
    // "(none)", because dynamic_cast passes a null through; the row itself must exist, so row has
    // to lie between 0 and kRowCount - 1.
    std::u16string Cell(int32_t row, const char* column)
    {
        auto* label = dynamic_cast<Widgets::Label*>(page.GetRow(row)->FindChild(column));
        return label ? std::u16string(label->GetText().GetLiteralText().c_str()) : u"(none)";
    }
    // The counterpart of Cell for texts that come from the dictionary, which are compared by id. A
    // missing label counts as a mismatch.
    bool CellIs(int32_t row, const char* column, const char* id)
    {
        auto* label = dynamic_cast<Widgets::Label*>(page.GetRow(row)->FindChild(column));
        return label && label->GetText().HasId(ZUN::CObjectId(id));
    }
    // As a member of the derived fixture the page is destroyed before the base's members, so the
    // controller it points to outlives it.
    OL_RemoteImageView page{nullptr, ZUN::TString("OnlinePictures"), nullptr};
};

// Uses ten photos on eight rows so that the list has to scroll. After nine moves down the
// selection is 9 and the top row 9 - 8 + 1 = 2, so the last visible row shows photo 2 + 7 + 1 =
// 10.
TEST_F(RemoteImageList, TheRowsListThePhotosReadAndThePadMovesTheSelectionTheControllerFollows)
{
    page.OnShow();
    EXPECT_EQ(page.GetSelected(), -1);
    EXPECT_FALSE(page.GetRow(0)->IsVisible()) << "no photos yet";
    for (int32_t i = 0; i < 10; ++i) AddPhoto(photos, i + 1, 100 * (i + 1), ImageListModel::CustomDriverFold());
    // Replaces the page's model with one over the fixture's records; without this the rows would
    // have no photos to list.
    page.GetModel() = ImageListModel(&photos);
    controller.OnListEnded(true);
    // The page takes the controller's state from the registry in this call, so the tests make it
    // after a controller change and before they look at the page.
    page.ReceiveData(&registry);
    EXPECT_EQ(page.GetSelected(), 0);
    EXPECT_EQ(Cell(0, "TXT_num"), u"1");
    EXPECT_TRUE(CellIs(0, "TXT_op_value", "CUSTOM_DRIVER"));
    EXPECT_TRUE(CellIs(0, "TXT_op_value2", "NODLC_RALLY")) << "a photo of no rally known here";
    EXPECT_EQ(Cell(7, "TXT_num"), u"8");
    auto* driver = dynamic_cast<Widgets::Label*>(page.FindLabel("TXT_driver_name"));
    ASSERT_NE(driver, nullptr);
    EXPECT_TRUE(driver->GetText().HasId(ZUN::CObjectId("CUSTOM_DRIVER")));

    SInputMessage down{};
    // The message holds the input code in a signed byte, hence the cast from the manager's
    // constant.
    down.code = int8_t(CXR_ZInputMng::kPovDown);
    for (int i = 0; i < 9; ++i) EXPECT_FALSE(page.OnInputPress(down));
    EXPECT_EQ(page.GetSelected(), 9);
    // Page and controller keep their own selection. If a move were not passed on, the photo texts
    // and the next SHOW would belong to another photo than the highlighted one.
    EXPECT_EQ(controller.GetSelected(), 9) << "the controller hears each move";
    EXPECT_EQ(page.GetTopRow(), 2) << "the rows follow the selection";
    EXPECT_EQ(Cell(7, "TXT_num"), u"10");
    EXPECT_FALSE(page.OnInputPress(down));
    EXPECT_EQ(page.GetSelected(), 9) << "never past the last photo";
    SInputMessage up{};
    up.code = int8_t(CXR_ZInputMng::kJoy1Up);
    // Twelve presses from index 9: nine reach index 0 and the other three must change nothing. The
    // top row goes back to 0 with the selection.
    for (int i = 0; i < 12; ++i) page.OnInputPress(up);
    EXPECT_EQ(page.GetSelected(), 0);
    EXPECT_EQ(page.GetTopRow(), 0);
}

// Goes through the page's own input instead of sending events to the controller: a pressed row
// starts the download, and the shown picture then takes the presses until the back button.
TEST_F(RemoteImageList, ARowPressedAsksForThePictureAndTheShownPictureTakesEveryPress)
{
    AddPhoto(photos, 1, 100, ImageListModel::CustomDriverFold());
    page.GetModel() = ImageListModel(&photos);
    page.OnShow();
    controller.OnListEnded(true);
    page.ReceiveData(&registry);
    CXR_ZTransitionSlot slot;
    std::snprintf(slot.name, sizeof slot.name, "%s", "btn_SLOT");
    // The transition's name carries no row number, so the photo asked for is the selected one:
    // index 0 with clip 100.
    page.OnTransition(slot);
    ASSERT_EQ(downloads, (std::vector<int32_t>{100}));
    controller.OnPictureDownloaded(100, sent, true);
    // The controller already shows the picture; the page learns of it here, and only then treats
    // presses as meant for the picture.
    page.ReceiveData(&registry);
    EXPECT_TRUE(page.IsViewingBigPhoto());
    SInputMessage down{};
    down.code = int8_t(CXR_ZInputMng::kPovDown);
    EXPECT_FALSE(page.OnInputPress(down));
    EXPECT_EQ(page.GetSelected(), 0);
    EXPECT_FALSE(page.OnInputRelease(down));
    EXPECT_TRUE(controller.IsViewingBigPhoto()) << "only the back button leaves the picture";
    SInputMessage back{};
    back.code = int8_t(CXR_ZInputMng::kButtonBack);
    EXPECT_FALSE(page.OnInputPress(back));
    // The controller leaves the picture during the press itself, while the page's own flag follows
    // at the next ReceiveData.
    EXPECT_FALSE(controller.IsViewingBigPhoto());
    page.ReceiveData(&registry);
    EXPECT_FALSE(page.IsViewingBigPhoto()) << "the list is the page's again";
    // Nothing has sent RESETEXITING yet, so the flag raised by the back button is still up.
    EXPECT_TRUE(controller.IsExiting());
}

} // namespace remote_image_page_test

namespace remote_image_page_test {

// The page with the program's dialogs recorded.
class RemoteImageWaits : public RemoteImagePage {
protected:
    // The dispatcher is added before any test activates the page, so the first wait or error is
    // recorded too.
    void SetUp() override
    {
        RemoteImagePage::SetUp();
        controller.SetDialogDispatcher(&dialogs);
    }
    // The dialogs posted, by name, in order.
    std::vector<std::string> Posted() const
    {
        static const char* const kKnown[] = {"ONLINE_PLEASE_WAIT", "DIALOG_IMG_LOGIN_ERROR", "DIALOG_IMG_DELETE_REQUEST",
                                             "OL_DIALOG_ERROR"};
        std::vector<std::string> names;
        // Dialogs are recorded by id, so each is compared with the ids of the four known names.
        // One that matches none is kept as "(other)", which makes an unexpected dialog fail the
        // comparison instead of disappearing from it.
        for (const RecordingDialogs::Posted& p : dialogs.posted) {
            std::string name = "(other)";
            for (const char* known : kKnown)
                if (p.dialog == ZUN::CObjectId(known)) name = known;
            names.push_back(name);
        }
        return names;
    }
    // Takes the dialog's handle, which counts from 1 in the order of posting: IsClosed(1) asks
    // about posted[0], IsClosed(3) about posted[2].
    bool IsClosed(size_t posted) const
    {
        return std::find(dialogs.closed.begin(), dialogs.closed.end(), uint64_t(posted)) != dialogs.closed.end();
    }
};

// The failure is known at once, but the way back is held until the player answers. HasFailed is
// already true after OnActivate, while BACK appears only after the answer and an Update.
TEST_F(RemoteImageWaits, AFailedLoginIsToldWithTheLoginsTextAndItsAnswerEndsThePage)
{
    login.inCall = {ONLINE::LoginEvent::kFailed, 0, OnlineLogin_ServiceDown};
    controller.OnActivate();
    EXPECT_EQ(listsStarted, 0);
    ASSERT_EQ(Posted(), (std::vector<std::string>{"DIALOG_IMG_LOGIN_ERROR"}));
    // The text's id comes from the login module's GetErrorDialogId, which the fake answers with
    // this name whatever the code is.
    EXPECT_EQ(dialogs.posted[0].params, (std::vector<std::string>{"errortext=DIALOG_OL_LOGIN_ERROR"}));
    EXPECT_TRUE(controller.HasFailed());
    // An Update with the dialog still open must not end the page.
    controller.Update(0.f);
    EXPECT_TRUE(labels.labels.empty()) << "the page stays until the player has read why";
    dialogs.Answer("OK");
    // The answer is acted on during Update, so this call has to follow it before the label is
    // checked.
    controller.Update(0.f);
    EXPECT_EQ(labels.labels, (std::vector<std::string>{"BACK"}));
}

// Checks that one wait dialog spans the login and the list, and that the list's end closes it
// whether the list succeeded or not.
TEST_F(RemoteImageWaits, ThePlayerWaitsWhileTheLoginAndTheListRun)
{
    // An empty event has kind 0, so the fake sends nothing inside the call; together with the
    // running answer this leaves the login pending.
    login.inCall = {};
    login.answer = OnlineLogin_Running;
    controller.OnActivate();
    ASSERT_EQ(Posted(), (std::vector<std::string>{"ONLINE_PLEASE_WAIT"}));
    ASSERT_NE(login.heard, nullptr);
    (*login.heard)(ONLINE::LoginEvent{ONLINE::LoginEvent::kSucceeded, 0, 0});
    // The success delivered by hand starts the list just as one sent inside Login does.
    EXPECT_EQ(listsStarted, 1);
    EXPECT_EQ(Posted().size(), 1u) << "one wait from the login to the list's end";
    // The wait must stay open here. Closing it with the login would let the player act while the
    // list is still being read.
    EXPECT_FALSE(IsClosed(1));
    controller.OnListEnded(true);
    EXPECT_TRUE(IsClosed(1));

    // Logged in already, the list's own wait.
    RecordingDialogs more;
    FakeLogin done;
    ZUN::CXR_MetadataRegistryContext own;
    OL_RemoteImageController page(nullptr, &own, &labels, nullptr);
    page.SetDialogDispatcher(&more);
    page.SetRecords(&photos);
    page.SetLoginModule(&done);
    page.SetListLoader([] { return true; });
    page.OnActivate();
    // This page has its own recorder, so its handles start again at 1. The login is over inside
    // OnActivate, and what remains open afterwards is the wait for the list.
    ASSERT_EQ(more.posted.size(), 1u);
    EXPECT_EQ(more.posted[0].dialog, ZUN::CObjectId("ONLINE_PLEASE_WAIT"));
    // A failed list must close the wait as well; the comparison with the whole list also shows
    // that it is closed once.
    page.OnListEnded(false);
    EXPECT_EQ(more.closed, (std::vector<uint64_t>{1}));
}

// A download and a delete each post a wait of their own and close it at their end. The question
// before the delete takes a handle too, so the handles are 1 for the download, 2 for the question
// and 3 for the delete.
TEST_F(RemoteImageWaits, ThePlayerWaitsWhileADeleteOrADownloadRuns)
{
    AddPhoto(photos, 7, 100, ImageListModel::CustomDriverFold());
    // Answers that the delete has started; its end comes later through OnDeleteEnded.
    controller.SetDeleter([](int32_t) { return true; });
    controller.OnListEnded(true);
    controller.HandleEvent("SHOW", ZUN::GVariant());
    ASSERT_EQ(Posted(), (std::vector<std::string>{"ONLINE_PLEASE_WAIT"}));
    controller.OnPictureDownloaded(100, sent, true);
    EXPECT_TRUE(IsClosed(1));

    controller.HandleEvent("DELETE", ZUN::GVariant());
    dialogs.Answer("YES");
    // The player's YES is taken up in Update, which starts the delete and posts the third dialog.
    controller.Update(0.f);
    ASSERT_EQ(Posted(), (std::vector<std::string>{"ONLINE_PLEASE_WAIT", "DIALOG_IMG_DELETE_REQUEST", "ONLINE_PLEASE_WAIT"}));
    EXPECT_FALSE(IsClosed(3));
    controller.OnDeleteEnded(true);
    EXPECT_TRUE(IsClosed(3));
    // Neither a finished download nor a finished delete ends the page.
    EXPECT_TRUE(labels.labels.empty());
}

// The login is looked at in Update, and its loss is told only when the list has been read and
// nothing is running. The test takes the login away at three points: before the list, during a
// download, and at rest.
TEST_F(RemoteImageWaits, ALoginLostWhileThePageRestsIsToldOnceAndItsAnswerEndsThePage)
{
    AddPhoto(photos, 7, 100, ImageListModel::CustomDriverFold());
    controller.SetDeleter([](int32_t) { return true; });
    login.loggedIn = false;
    controller.Update(0.f);
    EXPECT_TRUE(dialogs.posted.empty()) << "not before the list was read";
    // Restored before the list ends, so that the next loss falls into the download and not into
    // the moment the list arrives.
    login.loggedIn = true;
    controller.OnListEnded(true);

    // A running download or delete tells its own end.
    controller.HandleEvent("SHOW", ZUN::GVariant());
    login.loggedIn = false;
    controller.Update(0.f);
    // The one dialog is the download's wait; the lost login adds nothing while it is open.
    EXPECT_EQ(Posted(), (std::vector<std::string>{"ONLINE_PLEASE_WAIT"}));
    controller.OnPictureDownloaded(100, sent, true);

    controller.Update(0.f);
    // A second Update with the login still lost must not post the error again, so the list below
    // has one OL_DIALOG_ERROR.
    controller.Update(0.f);
    ASSERT_EQ(Posted(), (std::vector<std::string>{"ONLINE_PLEASE_WAIT", "OL_DIALOG_ERROR"}));
    EXPECT_EQ(dialogs.posted[1].params, (std::vector<std::string>{"errortext=DIALOG_OL_PICT_ERROR"}));
    EXPECT_TRUE(controller.HasFailed());
    // As with a failed login, the page is already marked as failed but stays until the dialog is
    // answered.
    EXPECT_TRUE(labels.labels.empty());
    dialogs.Answer("OK");
    controller.Update(0.f);
    EXPECT_EQ(labels.labels, (std::vector<std::string>{"BACK"}));
}

} // namespace remote_image_page_test
