// The picture gallery over a content browser whose one source the test answers by hand:
// the nav bar's counter and hints follow the list and the selection, a photo opens full
// size from its stored image and the full-size photo follows the selection, a corrupted
// photo is never opened, an image that makes no texture is reported, and leaving ends the
// session (the closed session fires "BACK").
#include "game/menu/controllers/PictureGalleryController.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "game/dialogs/MessageDispatcher.h"
#include "game/menu/controllers/tests/PhotoBrowsingTestSupport.h"
#include "libs/db/OnlineConfig.h"
#include "fsm/tests/RecordingFlow.h"
#include "libs/contentbrowser/PictureContent.h"
#include "libs/contentbrowser/SlidingWindow.h"
#include "libs/genericlib/MetadataRegistryContext.h"
#include "libs/widget/NavBarDataView.h"
#include "libs/widget/PageFactory.h"
#include "libs/widget/ToolkitClassDescriptors.h"
#include "libs/genericlib/LittleEndian.h"
#include "platform/render/RenderObject.h"
#include "platform/render/TextureFromMemory.h"

namespace PictureGalleryTest {

using PhotoBrowsingTest::HandSource;
using Widgets::DataView::NavBarDataView;

// The layer manager's table, holding the test's nav bar.
class Views : public Widgets::Descriptors::IDataViewSource {
public:
    // Not owned: SetUp points it at m_bar and TearDown clears it before the page factory lets go
    // of this table.
    Widgets::DataView::IModel* navBar = nullptr;
    // Any other class gets null, so the nav bar is the one view the gallery can reach in these
    // tests.
    Widgets::DataView::IModel* GetDataView(const ZUN::CObjectId& classId) override
    {
        return classId.IsEqual(Widgets::kNavBarDataViewTypeDescriptor.GetId()) ? navBar : nullptr;
    }
};

// An image as the photo mode stores it: a header and its pixels.
std::vector<uint8_t> Image(uint32_t w, uint32_t h)
{
    // A 24-byte header, then four bytes a pixel: Image(8, 4) has 24 + 128 = 152 bytes. The pixels
    // stay zero, since the tests look at sizes alone. Widening w first keeps the product out of
    // 32-bit arithmetic.
    std::vector<uint8_t> bytes(24 + size_t(w) * h * 4, 0);
    std::memcpy(bytes.data(), "QTXS", 4);
    // Width at offset 4 and height at offset 8, written byte by byte in little-endian order,
    // whatever the order of the machine running the test.
    ZUN::StoreLittleEndian<uint32_t>(bytes.data() + 4, w);
    ZUN::StoreLittleEndian<uint32_t>(bytes.data() + 8, h);
    ZUN::StoreLittleEndian<uint32_t>(bytes.data() + 12, 2);
    return bytes;
}

// The order matters: SetUp names the bar's rows from it, and the expected flags of the test
// without photos are read by the same index.
const char* const kButtons[] = {"PCBTN_confirm", "PCBTN_back", "PCBTN_extra1", "PCBTN_extra2", "PCBTN_extra3"};

class PictureGalleryControllerTest : public ::testing::Test {
protected:
    // The bar and the browser must stand before OpenWith builds the gallery, which is handed the
    // browser and reaches the bar through the page factory's view source.
    void SetUp() override
    {
        Widgets::Descriptors::CPageFactory::GetInstance()->SetDataViewSource(&m_views);
        m_bar = std::make_unique<NavBarDataView>();
        m_bar->Buttons.Resize(5);
        for (size_t i = 0; i < 5; ++i) m_bar->Buttons.Row(i).Name.Set(kButtons[i]);
        m_views.navBar = m_bar.get();
        m_browser = PhotoBrowsingTest::MakeBrowser(PictureGalleryController::kCategory);
        m_source = PhotoBrowsingTest::SourceOf(*m_browser);
        ASSERT_NE(nullptr, m_source);
    }
    // The gallery goes first, because it works on the browser by pointer. The page factory is a
    // singleton that outlives the fixture, so its source is cleared before m_views dies. The
    // texture count comes last, once every holder the test knows of is gone.
    void TearDown() override
    {
        m_gallery.reset();
        m_browser.reset();
        m_views.navBar = nullptr;
        Widgets::Descriptors::CPageFactory::GetInstance()->SetDataViewSource(nullptr);
        EXPECT_EQ(m_live, ZUN::CRenderObject::GetLiveCount()) << "every texture given back";
    }

    // Opens the gallery on `count` photos; those in `loaded` have their preview.
    void OpenWith(int count, std::vector<int> loaded = {}, std::vector<int> corrupted = {})
    {
        m_gallery = std::make_unique<PictureGalleryController>(nullptr, &m_registry, &m_flow, nullptr, m_browser.get());
        ASSERT_TRUE(m_gallery->HasSession());
        m_gallery->OnActivate();
        // One update carries the gallery's request to the source. The cast below relies on it: the
        // first operation a new session starts must be the count.
        m_browser->Update(0.f);
        auto* counting = static_cast<CountAndCreateOperation*>(m_source->running);
        ASSERT_NE(nullptr, counting);
        for (int i = 0; i < count; ++i)
            counting->AddItem(i, std::make_unique<PictureContent>("Photo" + std::to_string(i)));
        // Ends the count; Drain then ends the preview loads the window asks for without any data.
        // After that no photo has a preview, and the loops below decide which get one.
        m_source->End(BrowserResults::kProceed);
        Drain();
        // Changing the item alone does not reach the photo list. OnItemReady makes the gallery
        // read the item again, here and after the preview below.
        for (int i : corrupted) {
            m_gallery->FindItem(i)->SetCorrupted();
            m_gallery->OnItemReady(i);
        }
        for (int i : loaded) {
            const std::vector<uint8_t> icon = Image(4, 4);
            ZUN::ITexture* preview = ZUN::CreateTextureFromMemory(nullptr, icon.data(), icon.size(), "icon", 4, 3);
            ASSERT_NE(nullptr, preview);
            static_cast<PictureContent*>(m_gallery->FindItem(i))->AddTexture(preview);
            // Gives up the reference from the creation. If it were kept, the live count in
            // TearDown would be one too high for each preview.
            ZUN::ObjectRef::Release(preview);
            m_gallery->OnItemReady(i);
        }
    }
    void Drain() { PhotoBrowsingTest::Drain(*m_browser, *m_source); }
    void Event(const char* name, int value = 0) { m_gallery->HandleEvent(name, ZUN::GVariant::FromInt(value)); }
    bool Shown(const char* button) { return m_bar->Buttons.FindButton(button)->Visible.Get(); }
    // Reads a parameter from the text the nav bar shows now. "(none)" keeps a parameter that is
    // absent apart from one that is empty.
    std::u16string Param(const char16_t* name) const
    {
        const TextLib::TextEntryParam* p = m_bar->Description.Get().FindParam(name);
        return p ? std::u16string(p->text.c_str()) : u"(none)";
    }
    // The full-size load the gallery asked for reaches the source, which reads `bytes`.
    void DeliverBig(const std::vector<uint8_t>& bytes)
    {
        // The load may need a few updates to reach the source, and five are allowed. The cast
        // below takes whatever runs for the full-size load, so no other operation may be under way
        // when this is called.
        for (int i = 0; i < 5 && !m_source->running; ++i) m_browser->Update(0.f);
        auto* loading = static_cast<LoadingOperation*>(m_source->running);
        ASSERT_NE(nullptr, loading);
        // The bytes have to arrive before End, which finishes the operation and drops it from the
        // source.
        loading->ReportData(bytes.data(), bytes.size());
        m_source->End(BrowserResults::kProceed);
        Drain();
    }
    const DataView::Photo& Record(int i) const { return m_gallery->GetPhotoList().Photo[size_t(i)]; }

    // Declared first and so initialised first: the count is taken before any other member or SetUp
    // could create a texture.
    int64_t m_live = ZUN::CRenderObject::GetLiveCount();
    Views m_views;
    std::unique_ptr<NavBarDataView> m_bar;
    std::unique_ptr<ContentBrowser> m_browser;
    // Owned by m_browser; not to be used once the browser is reset.
    HandSource* m_source = nullptr;
    ZUN::CXR_MetadataRegistryContext m_registry;
    RecordingFlow m_flow;
    std::unique_ptr<PictureGalleryController> m_gallery;
};

// The counter shows the selected index plus one when there are photos, but "0" of "0" for an empty
// list, not "1" of "0".
TEST_F(PictureGalleryControllerTest, WithoutPhotosTheCounterIsZeroAndOnlyBackAndExtra2AreOffered)
{
    OpenWith(0);
    EXPECT_TRUE(m_bar->Description.Get().HasId(ZUN::CObjectId("PHOTO_COUNT")));
    EXPECT_EQ(u"0", Param(u"num"));
    EXPECT_EQ(u"0", Param(u"max"));
    const bool expected[] = {false, true, false, true, false};
    for (size_t i = 0; i < 5; ++i) EXPECT_EQ(expected[i], Shown(kButtons[i])) << kButtons[i];
}

// The three photos cover the three states: 0 has its preview, 1 has none yet and 2 is corrupted.
// Confirm and extra3 are offered for the first alone; back and extra1 stay for all three.
TEST_F(PictureGalleryControllerTest, TheCounterAndTheHintsFollowTheSelection)
{
    OpenWith(3, {0}, {2});
    EXPECT_FALSE(m_gallery->IsInputLocked());
    EXPECT_EQ(u"1", Param(u"num"));
    EXPECT_EQ(u"3", Param(u"max"));
    const struct {
        int select;
        bool confirm;
        const char16_t* num;
    } cases[] = {
        {0, true, u"1"},  // loaded
        {1, false, u"2"}, // no preview yet
        {2, false, u"3"}, // corrupted
    };
    for (const auto& c : cases) {
        // Sent in lower case here and in upper case by the later tests; both spellings must
        // select.
        Event("update_selected_button", c.select);
        EXPECT_EQ(c.num, Param(u"num"));
        EXPECT_EQ(c.confirm, Shown("PCBTN_confirm")) << c.select;
        EXPECT_EQ(c.confirm, Shown("PCBTN_extra3")) << c.select;
        EXPECT_TRUE(Shown("PCBTN_back"));
        EXPECT_TRUE(Shown("PCBTN_extra1"));
    }
    EXPECT_TRUE(Record(2).Corrupted);
    EXPECT_TRUE(Record(2).BigLoaded) << "a corrupted photo shows its text in place of the picture";
}

// Choosing a photo locks the input and leaves a pending load, whose number is 0 when there is
// none. The picture arrives later through the source. While the view is open, selecting another
// photo drops the old texture at once and starts a load for the new one.
TEST_F(PictureGalleryControllerTest, APhotoOpensFullSizeAndTheFullSizePhotoFollowsTheSelection)
{
    OpenWith(3, {0, 1, 2});
    Event("MenuBarItemSelected", 0);
    EXPECT_TRUE(m_gallery->IsInputLocked());
    EXPECT_NE(0u, m_gallery->GetPendingBigLoad());
    DeliverBig(Image(8, 4));
    EXPECT_TRUE(m_gallery->IsViewingBigPhoto());
    ASSERT_NE(nullptr, Record(0).BigTexture);
    // The two images are told apart by their shape: 8 by 4 here, 4 by 8 for the next photo, whose
    // height of 8 can't come from the first.
    EXPECT_EQ(8u, Record(0).BigTexture->GetWidth());
    EXPECT_TRUE(Record(0).BigLoaded);
    EXPECT_FALSE(Record(0).BigJustLoaded) << "one refresh only";
    EXPECT_EQ(0u, m_gallery->GetPendingBigLoad());

    // Moving on: the old photo's texture goes, the new one is read.
    Event("UPDATE_SELECTED_BUTTON", 1);
    // Gone before the new picture has arrived, so two full-size textures are not held together.
    EXPECT_EQ(nullptr, Record(0).BigTexture);
    EXPECT_FALSE(Record(0).BigLoaded);
    DeliverBig(Image(4, 8));
    ASSERT_NE(nullptr, Record(1).BigTexture);
    EXPECT_EQ(8u, Record(1).BigTexture->GetHeight());

    // Back from the view: the texture goes, the gallery stays.
    Event("GO_BACK_FROM_VIEW");
    EXPECT_FALSE(m_gallery->IsViewingBigPhoto());
    EXPECT_EQ(nullptr, Record(1).BigTexture);
    EXPECT_FALSE(m_gallery->IsClosing());
}

TEST_F(PictureGalleryControllerTest, ACorruptedOrUnreadyPhotoIsNotOpenedAndNothingOpensWhileLoading)
{
    OpenWith(3, {0}, {1});
    // Photo 1 is corrupted, 2 has no preview, and 7 lies past the end of a list of three. Each
    // must be refused without locking the input, since no load would come to unlock it.
    for (int index : {1, 2, 7}) {
        Event("MenuBarItemSelected", index);
        EXPECT_EQ(0u, m_gallery->GetPendingBigLoad()) << index;
        EXPECT_FALSE(m_gallery->IsInputLocked()) << index;
    }
    // A delete running: nothing opens.
    Event("UPDATE_SELECTED_BUTTON", 0);
    Event("DELETE_PHOTO_YES");
    // Nobody drains the source here, so the delete stays under way. Photo 0 has its preview and
    // would open otherwise; the refusal comes from the running operation.
    EXPECT_TRUE(m_gallery->IsLoading());
    Event("MenuBarItemSelected", 0);
    EXPECT_EQ(0u, m_gallery->GetPendingBigLoad());
}

TEST_F(PictureGalleryControllerTest, AnImageThatMakesNoTextureIsReportedAndTheInputUnlocked)
{
    OpenWith(1, {0});
    Event("MenuBarItemSelected", 0);
    std::vector<uint8_t> damaged = Image(8, 4);
    // Leaves 151 bytes under a header that still promises 8 by 4, which needs 152. The source ends
    // the load with kProceed, so the failure has to be noticed when the texture is made.
    damaged.pop_back();
    DeliverBig(damaged);
    EXPECT_EQ(std::vector<std::string>{"LOAD_PHOTO_CONTENT_FAILED"}, m_flow.labels);
    EXPECT_FALSE(m_gallery->IsViewingBigPhoto());
    EXPECT_FALSE(m_gallery->IsInputLocked());
    EXPECT_EQ(nullptr, Record(0).BigTexture);
}

// Uses photo 1 rather than 0, so that the last checks can tell a kept selection from a reset one.
TEST_F(PictureGalleryControllerTest, BackClosesTheViewFirstThenLeavesAndTheClosedSessionFiresBack)
{
    OpenWith(2, {0, 1});
    Event("UPDATE_SELECTED_BUTTON", 1);
    Event("MenuBarItemSelected", 1);
    DeliverBig(Image(4, 4));
    ASSERT_TRUE(m_gallery->IsViewingBigPhoto());
    LayerMessage back;
    back.message = ZUN::CObjectId("GO_BACK");
    // The same message has two effects, by state: with a big photo open it closes the view,
    // otherwise it leaves the gallery.
    m_gallery->OnLayerMessage(back);
    EXPECT_FALSE(m_gallery->IsViewingBigPhoto());
    EXPECT_FALSE(m_gallery->IsClosing()) << "the first back only closes the view";
    m_gallery->OnLayerMessage(back);
    EXPECT_TRUE(m_gallery->IsClosing());
    EXPECT_TRUE(m_gallery->IsInputLocked());
    EXPECT_FALSE(Shown("PCBTN_back"));
    // Leaving locks the gallery at once, but the page flow hears of it when the browser has closed
    // the session, which takes the updates in Drain.
    EXPECT_TRUE(m_flow.labels.empty());
    Drain();
    EXPECT_EQ(std::vector<std::string>{"BACK"}, m_flow.labels);
    // Events after leaving are ignored.
    Event("UPDATE_SELECTED_BUTTON", 0);
    EXPECT_EQ(1, m_gallery->GetSelectedItem());
    EXPECT_EQ(nullptr, Record(1).BigTexture) << "the view's texture went with it";
}

TEST_F(PictureGalleryControllerTest, DeletingKeepsTheSelectionAndRecountsThePhotos)
{
    OpenWith(3, {0, 1, 2});
    Event("UPDATE_SELECTED_BUTTON", 2);
    Event("DELETE_PHOTO_YES");
    EXPECT_TRUE(m_gallery->IsInputLocked());
    Drain();
    // Sent after the source has finished the delete. The lock and the count are checked after this
    // event, not straight after Drain.
    Event("DO_DELETE_PHOTO");
    EXPECT_FALSE(m_gallery->IsInputLocked());
    EXPECT_EQ(2u, m_gallery->GetPhotoCount());
    EXPECT_EQ(2, m_gallery->GetSelectedItem()) << "kept: the window wraps around";
    EXPECT_EQ(u"2", Param(u"max"));
}


// The dispatcher the sharing dialogs post to: what was posted, and the answers the test gives.
class ShareDialogs : public DialogDispatcherBase {
public:
    // The response objects belong to whoever posted; Answer calls back through the last one, so it
    // needs at least one post. PostMessage returns the new size, so the ids start at 1.
    std::vector<std::pair<ZUN::CObjectId, IMessageResponse*>> posted;
    std::vector<std::string> filenames;
    uint64_t PostMessage(const ZUN::CObjectId& dialog, IMessageResponse* response, const IExpectedResponses*,
                         const IMessageParams* params, uint32_t) override
    {
        posted.emplace_back(dialog, response);
        if (params && params->Get("filename").IsText()) filenames.emplace_back(params->Get("filename").GetStringRef().c_str());
        return posted.size();
    }
    void CloseMessage(uint64_t, IMessageResponse*, bool) override {}
    void Answer(const char* id) { posted.back().second->SetResponse(ZUN::CObjectId(id), ZUN::GVariant()); }
};

// The answers arrive between updates, and Update acts on them: YES leads to the upload dialog at
// the next call, not inside SetResponse. The dispatcher and the online configuration are global,
// so the test puts both back at the end.
TEST_F(PictureGalleryControllerTest, SharingAsksFirstThenPostsTheUploadOfTheSelectedPhotoAndAFullSiteFiresOverwrite)
{
    ShareDialogs dialogs;
    IMessageDispatcher* before = GetMessageDispatcher();
    SetMessageDispatcher(&dialogs);
    // A replacement chosen before is forgotten by the next plain upload.
    DB::GetOnlineConfig().m_PhotoRecord.SetUploadTarget(true, "PhotoOlder");
    OpenWith(3, {0, 1, 2});
    Event("UPDATE_SELECTED_BUTTON", 2);
    Event("SHARE_ONLINE");
    ASSERT_EQ(dialogs.posted.size(), 1u);
    EXPECT_EQ(dialogs.posted[0].first, ZUN::CObjectId("DIALOG_IMG_UPLOAD_REQUEST"));
    m_gallery->Update(0.f);
    EXPECT_EQ(dialogs.posted.size(), 1u) << "nothing before the answer";
    dialogs.Answer("YES");
    m_gallery->Update(0.f);
    ASSERT_EQ(dialogs.posted.size(), 2u);
    EXPECT_EQ(dialogs.posted[1].first, ZUN::CObjectId("DIALOG_IMG_UPLOAD"));
    EXPECT_EQ(dialogs.filenames, std::vector<std::string>{"Photo2"});
    EXPECT_FALSE(DB::GetOnlineConfig().m_PhotoRecord.IsOverwrite()) << "a plain upload replaces nothing";
    EXPECT_EQ(DB::GetOnlineConfig().m_PhotoRecord.GetUploadImageName(), "");
    // The upload's own answer says the site is full. The next update stores Photo2 as the picture
    // to send and marks it as a replacement, then fires the label that leads to choosing the old
    // one.
    dialogs.Answer("OVERWRITE_IMAGE");
    m_gallery->Update(0.f);
    EXPECT_EQ(m_flow.labels, std::vector<std::string>{"OVERWRITE_IMAGE"});
    EXPECT_EQ(DB::GetOnlineConfig().m_RemotePictureState.GetName(1), "Photo2");
    EXPECT_TRUE(DB::GetOnlineConfig().m_PhotoRecord.IsOverwrite());
    EXPECT_EQ(DB::GetOnlineConfig().m_PhotoRecord.GetUploadImageName(), "Photo2");
    EXPECT_FALSE(m_gallery->GetShareDialogs().HasUpload());
    m_gallery->Update(0.f);
    EXPECT_EQ(m_flow.labels.size(), 1u) << "once";
    // The configuration outlives the fixture; a target left here would show up in later tests.
    DB::GetOnlineConfig().m_RemotePictureState.Reset();
    DB::GetOnlineConfig().m_PhotoRecord.SetUploadTarget(false, "");
    // Ends the gallery while `dialogs` still lives. TearDown would do it after this local
    // dispatcher is gone.
    m_gallery.reset();
    SetMessageDispatcher(before);
}

} // namespace PictureGalleryTest
