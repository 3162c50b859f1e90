// The saved-photo panel over a content browser whose one source the test answers by hand:
// it opens its session when first shown, keeps one record per listed photo with its
// one-refresh pulses, deletes the selected photo and moves the selection, ignores the
// page before it is shown and after it is left, and once the session closed it is as new
// and tells the photo mode.
#include "game/menu/controllers/ManagePhotoController.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/menu/controllers/tests/PhotoBrowsingTestSupport.h"
#include "fsm/tests/RecordingFlow.h"
#include "libs/contentbrowser/BrowserResults.h"
#include "libs/contentbrowser/BrowserSession.h"
#include "libs/contentbrowser/ContentBrowser.h"
#include "libs/contentbrowser/ContentSource.h"
#include "libs/contentbrowser/CountAndCreateOperation.h"
#include "libs/contentbrowser/DeleteOperation.h"
#include "libs/contentbrowser/EnumerationOperation.h"
#include "libs/contentbrowser/LoadingOperation.h"
#include "libs/contentbrowser/PictureContent.h"
#include "libs/contentbrowser/SlidingWindow.h"
#include "libs/genericlib/MetadataRegistryContext.h"
#include "libs/xmllib/XmlMng.h"

namespace ManagePhotoTest {

using PhotoBrowsingTest::HandSource;

// Hears the photo mode's side: the layer messages the panel posts.
struct MessageLog : LayerMessageObserver {
    // The ids in the order they were posted, so a test can check both which messages came and that
    // none came twice.
    std::vector<ZUN::CObjectId> messages;
    void OnLayerMessage(const LayerMessage& message) override { messages.push_back(message.message); }
};

// Builds a broadcast message that a test hands straight to OnLayerMessage(), so no sender has to
// be set up for the photo mode.
LayerMessage Message(const char* name)
{
    LayerMessage m;
    m.message = ZUN::CObjectId(name);
    m.target = LayerMessage::kBroadcast;
    return m;
}

class ManagePhotoControllerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The browser is made for the panel's own category, so that the session the panel opens is
        // served by the source the test controls.
        m_browser = PhotoBrowsingTest::MakeBrowser(ManagePhotoController::kCategory);
        m_source = PhotoBrowsingTest::SourceOf(*m_browser);
        ASSERT_NE(nullptr, m_source);
        m_panel = std::make_unique<ManagePhotoController>(nullptr, &m_registry, &m_flow, nullptr, m_browser.get());
        // Subscribes the log to the panel's publisher. The link is tied to that publisher, so it
        // has to be released before the panel is destroyed.
        m_link = std::make_unique<SubscriberHelper<LayerMessageObserver>>(&m_log);
        m_link->SetPublisher(&m_panel->GetPublisher());
    }
    void TearDown() override
    {
        m_link.reset();
        m_panel.reset();
        m_browser.reset();
        // Cleared by hand because one test calls TearDown() and SetUp() in a loop on the same
        // fixture object, where these two members would keep earlier entries.
        m_flow.labels.clear();
        m_log.messages.clear();
    }

    // Shows the panel and lists `count` photos; the listing then ends.
    void ShowWith(int count)
    {
        m_panel->OnLayerMessage(Message("SHOW_PHOTO_DIALOG"));
        // A failed ASSERT leaves only this helper, not the test that called it, so the test's own
        // checks still run afterwards.
        ASSERT_TRUE(m_panel->HasSession());
        // Showing the panel opens the session, and this update makes the source start its counting
        // operation. The cast below is unchecked and relies on counting being the first operation
        // to run.
        m_browser->Update(0.f);
        auto* counting = static_cast<CountAndCreateOperation*>(m_source->running);
        ASSERT_NE(nullptr, counting);
        // The index is both the item's position and part of its name, so ShowWith(3) lists Photo0,
        // Photo1 and Photo2.
        for (int i = 0; i < count; ++i)
            counting->AddItem(i, std::make_unique<PictureContent>("Photo" + std::to_string(i)));
        m_source->End(BrowserResults::kProceed);
        Drain();
    }
    void Drain() { PhotoBrowsingTest::Drain(*m_browser, *m_source); }
    // Calls the panel directly. Events that need no index are sent with 0.
    void Event(const char* name, int value = 0) { m_panel->HandleEvent(name, ZUN::GVariant::FromInt(value)); }
    std::string Name(int record) const
    {
        return std::string(m_panel->GetPhotoList().Photo[size_t(record)].Icon);
    }

    // Owners first: the browser outlives the panel, which tells it it is going.
    std::unique_ptr<ContentBrowser> m_browser;
    HandSource* m_source = nullptr;
    ZUN::CXR_MetadataRegistryContext m_registry;
    RecordingFlow m_flow;
    MessageLog m_log;
    std::unique_ptr<ManagePhotoController> m_panel;
    std::unique_ptr<SubscriberHelper<LayerMessageObserver>> m_link;
};

TEST_F(ManagePhotoControllerTest, ShownItListsOneRecordPerPhotoAndUnlocksWhenTheListingEnds)
{
    // A new panel counts as locked and loading although nothing is running yet; the end of the
    // first listing clears both.
    EXPECT_FALSE(m_panel->HasSession()) << "no session before the photo mode shows the panel";
    EXPECT_TRUE(m_panel->IsInputLocked());
    EXPECT_TRUE(m_panel->IsLoading());
    ShowWith(3);
    EXPECT_TRUE(m_panel->IsVisible());
    EXPECT_FALSE(m_panel->IsListing());
    EXPECT_FALSE(m_panel->IsInputLocked());
    EXPECT_FALSE(m_panel->IsLoading());
    ASSERT_EQ(3u, m_panel->GetPhotoCount());
    // The two picture names are built from the record's index, while the key comes from the
    // photo's own name. Record 2 therefore has PhotoGallery_IMG_2, PhotoViewImage_2 and the key
    // Photo2.
    const DataView::Photo& r = m_panel->GetPhotoList().Photo[2];
    EXPECT_STREQ("PhotoGallery_IMG_2", r.Icon);
    EXPECT_STREQ("PhotoViewImage_2", r.BigIcon);
    EXPECT_EQ(ZUN::CObjectId("Photo2"), r.Key);
    EXPECT_FALSE(r.JustLoaded || r.JustUnloaded || r.JustDeleted) << "pulses last one refresh";
    SlidingWindow* window = m_browser->GetWindow(m_panel.get());
    ASSERT_NE(nullptr, window);
    EXPECT_EQ(3u, window->GetItemCount());

    // The other layer messages only switch the panel.
    m_panel->OnLayerMessage(Message("ENABLE_PHOTO_DIALOG"));
    EXPECT_TRUE(m_panel->IsEnabled());
    m_panel->OnLayerMessage(Message("DISABLE_PHOTO_DIALOG"));
    EXPECT_FALSE(m_panel->IsEnabled());
    m_panel->OnLayerMessage(Message("HIDE_PHOTO_DIALOG"));
    EXPECT_FALSE(m_panel->IsVisible());
    EXPECT_EQ(1u, m_browser->GetSessionCount()) << "hiding keeps the session";
}

TEST_F(ManagePhotoControllerTest, DeletingMovesTheSelectionBackOnlyPastTheEnd)
{
    const struct {
        int photos;
        int selected;
        int selectedAfter;
        size_t countAfter;
    } cases[] = {
        {5, 4, 3, 4}, // the last of five
        {5, 1, 1, 4}, // one in the middle: the next takes its place
        {1, 0, 0, 0}, // the only one
    };
    // The framework has already run SetUp() once, so each row first takes that panel and browser
    // down and then builds new ones.
    for (const auto& c : cases) {
        TearDown();
        SetUp();
        ShowWith(c.photos);
        Event("UPDATE_SELECTED_BUTTON", c.selected);
        ASSERT_EQ(c.selected, m_panel->GetSelectedItem());
        // Asking only fires the label for the question; the delete itself starts with the "yes"
        // event.
        Event("ASK_DELETE_PHOTO");
        ASSERT_EQ(std::vector<std::string>{"DELETE_PHOTO"}, m_flow.labels);
        Event("delete_photo_yes"); // any letter case
        // The delete has two stages. The pending id is cleared when the browser has finished, and
        // DO_DELETE_PHOTO then unlocks the input.
        EXPECT_TRUE(m_panel->IsInputLocked());
        EXPECT_NE(0u, m_panel->GetPendingDelete());
        Drain();
        EXPECT_EQ(0u, m_panel->GetPendingDelete()) << "the delete ended";
        Event("DO_DELETE_PHOTO");
        EXPECT_FALSE(m_panel->IsInputLocked());
        // With five photos and index 4 selected, four remain and 4 is past the end, so the
        // selection becomes 3. With index 1 selected it stays 1, and after the only photo it stays
        // 0 instead of becoming -1.
        EXPECT_EQ(c.selectedAfter, m_panel->GetSelectedItem()) << c.photos << " " << c.selected;
        // Has to hold before the record is indexed below, so a wrong count ends the test here.
        ASSERT_EQ(c.countAfter, m_panel->GetPhotoCount());
        EXPECT_EQ(c.countAfter, m_panel->GetItemCount());
        // Records after the deleted one moved down with their items.
        if (c.countAfter > size_t(c.selected))
            EXPECT_EQ(ZUN::CObjectId(("Photo" + std::to_string(c.selected + 1)).c_str()),
                      m_panel->GetPhotoList().Photo[size_t(c.selected)].Key);
        EXPECT_EQ(c.countAfter, m_browser->GetWindow(m_panel.get())->GetItemCount());
    }
}

TEST_F(ManagePhotoControllerTest, ADeleteWithoutASelectedPhotoDoesNothing)
{
    ShowWith(2);
    // Index 7 with two photos selects no record. The "yes" must then neither lock the input nor
    // leave a delete pending, and DO_DELETE_PHOTO must remove nothing.
    Event("UPDATE_SELECTED_BUTTON", 7);
    Event("DELETE_PHOTO_YES");
    EXPECT_FALSE(m_panel->IsInputLocked());
    EXPECT_EQ(0u, m_panel->GetPendingDelete());
    Event("DO_DELETE_PHOTO");
    EXPECT_EQ(2u, m_panel->GetPhotoCount());
}

TEST_F(ManagePhotoControllerTest, EventsBeforeItIsShownAndAfterItIsLeftAreIgnored)
{
    // Without a session the panel drops page events: no question is asked and the selection stays
    // 0 although 1 was sent.
    Event("ASK_DELETE_PHOTO");
    Event("UPDATE_SELECTED_BUTTON", 1);
    EXPECT_TRUE(m_flow.labels.empty());
    EXPECT_EQ(0, m_panel->GetSelectedItem());

    ShowWith(2);
    // Drain() is deliberately not called after this, so the session is still closing while the
    // events below arrive.
    Event("GO_BACK");
    EXPECT_TRUE(m_panel->IsClosing());
    EXPECT_TRUE(m_panel->IsInputLocked());
    Event("ASK_DELETE_PHOTO");
    Event("UPDATE_SELECTED_BUTTON", 1);
    EXPECT_TRUE(m_flow.labels.empty());
    EXPECT_EQ(0, m_panel->GetSelectedItem());
}

TEST_F(ManagePhotoControllerTest, OnceItsSessionClosedThePanelIsAsNewAndTellsThePhotoMode)
{
    ShowWith(3);
    Event("UPDATE_SELECTED_BUTTON", 2);
    Event("GO_BACK");
    EXPECT_TRUE(m_log.messages.empty()) << "nothing until the browser reports the session closed";
    Drain();
    // The whole log is compared: exactly one message, posted only once the browser has reported
    // the close.
    ASSERT_EQ(std::vector<ZUN::CObjectId>{ZUN::CObjectId("BACK_FROM_MANAGE")}, m_log.messages);
    EXPECT_FALSE(m_panel->HasSession());
    EXPECT_FALSE(m_panel->IsClosing());
    // Listing and locked are the values of a panel not yet shown, so page events stay without
    // effect until it is shown and its next listing ends.
    EXPECT_TRUE(m_panel->IsListing());
    EXPECT_TRUE(m_panel->IsInputLocked());
    EXPECT_EQ(0, m_panel->GetSelectedItem());
    EXPECT_EQ(0u, m_panel->GetPhotoCount());
    EXPECT_EQ(0u, m_panel->GetItemCount());

    // Shown again, it browses anew.
    ShowWith(1);
    // One photo, not four: the three records of the first session are gone.
    EXPECT_EQ(1u, m_panel->GetPhotoCount());
}

TEST_F(ManagePhotoControllerTest, AnItemListedAgainTakesItsPlaceAndOneLeavingAGapIsNotListed)
{
    ShowWith(2);
    PictureContent again("Again"), far("Far");
    // Records are kept without gaps. Index 1 is below the count of two, so the item replaces that
    // record; index 5 lies beyond the next free place, 2, and is refused.
    m_panel->OnItemCreated(1, &again);
    ASSERT_EQ(2u, m_panel->GetPhotoCount());
    // The panel keeps the item's pointer, not a copy, which is why these two local items force the
    // early release of the panel at the end.
    EXPECT_EQ(&again, m_panel->FindItem(1));
    EXPECT_EQ(ZUN::CObjectId("Again"), m_panel->GetPhotoList().Photo[1].Key);
    m_panel->OnItemCreated(5, &far);
    EXPECT_EQ(2u, m_panel->GetPhotoCount());
    EXPECT_EQ(nullptr, m_panel->FindItem(5));
    // Our items go before the panel: it must not keep pointers to them.
    m_link.reset();
    m_panel.reset();
}

TEST_F(ManagePhotoControllerTest, AReadyPhotoShowsItsTextsInOnePulse)
{
    ShowWith(1);
    auto* item = static_cast<PictureContent*>(m_panel->FindItem(0));
    ASSERT_NE(nullptr, item);
    const char* texts[] = {"DATE", "DRIVER", "RALLY", "CAR"};
    // The order of adding decides the field: first the date, then the driver, the rally and the
    // car. They are added after the listing, so the record can only get them when OnItemReady()
    // reads the item.
    for (const char* t : texts) item->AddData(TextLib::TextEntry(t, 0));
    m_panel->OnItemReady(0);
    const DataView::Photo& r = m_panel->GetPhotoList().Photo[0];
    EXPECT_TRUE(r.Loaded);
    EXPECT_FALSE(r.JustLoaded) << "cleared after its refresh";
    EXPECT_EQ(TextLib::TextEntry("DATE", 0).GetId(), r.Date.GetId());
    EXPECT_EQ(TextLib::TextEntry("DRIVER", 0).GetId(), r.DriverName.GetId());
    EXPECT_EQ(TextLib::TextEntry("RALLY", 0).GetId(), r.RallyName.GetId());
    EXPECT_EQ(TextLib::TextEntry("CAR", 0).GetId(), r.CarName.GetId());
    // Releasing clears the loaded mark and the preview pointer, so the record no longer refers to
    // a picture that has been let go; the record itself stays in the list.
    m_panel->OnItemReleased(0);
    EXPECT_FALSE(m_panel->GetPhotoList().Photo[0].Loaded);
    EXPECT_EQ(nullptr, m_panel->GetPhotoList().Photo[0].Preview);
}

TEST_F(ManagePhotoControllerTest, APanelGoneBeforeItsSessionEndedIsNotCalled)
{
    ShowWith(2);
    // Leaves the session closing and not yet ended, so the panel is destroyed while the browser
    // still has work for it.
    Event("GO_BACK");
    m_link.reset();
    m_panel.reset();
    // The session ends after the panel went; nothing reaches it.
    Drain();
    // The browser finishes the close on its own even though the panel that asked for it no longer
    // exists.
    EXPECT_EQ(0u, m_browser->GetClosingCount());
    EXPECT_TRUE(m_log.messages.empty());
}

} // namespace ManagePhotoTest
