// The saved-photo panel's view: with no photo the panel and the delete are hidden and the
// counter reads "0" of "0"; a selected photo shows its texts once loaded, a damaged one its
// damage text only; confirm asks for the delete, back leaves at once (locked, emptied, the
// counter back at "0"), and nothing is taken while the controller locks the input.
#include "game/menu/views/ManagePhotoView.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "PhotoPageTestSupport.h"
#include "libs/genericlib/Memory.h"
#include "libs/genericlib/Metadata.h"
#include "libs/genericlib/MetadataRegistryContext.h"
#include "libs/plixplayer/FlashFile.h"
#include "libs/plixplayer/InputMng.h"
#include "libs/plixplayer/MovieWriter.h"
#include "libs/plixplayer/Player.h"
#include "libs/widget/ActionController.h"
#include "libs/widget/Bitmap.h"
#include "libs/widget/Button.h"
#include "libs/widget/DynamicMenuBar.h"
#include "libs/widget/Label.h"
#include "libs/widget/PageCreators.h"
#include "libs/text/TextEntry.h"
#include "libs/widget/ValueFormatters.h"
#include "platform/engine/String.h"

namespace manage_photo_view_test {

// What the panel's controller publishes as "Controller" and "Controller.PhotoList".
struct Controller {
    // Leads to the Photo list of the object registered as "Controller.PhotoList"; SelectedItem is
    // the index into that list.
    const char* MenuBarQuery = "Controller.PhotoList/Photo";
    // Counted from zero, while the counter shows it from one: item 1 of three photos reads "2/3".
    int32_t SelectedItem = 0;
    bool LockInput = false;
    bool Loading = false;
    // Raised by Fill for a single delivery, when the number of photos has changed.
    bool UpdateCount = false;
    bool Visible = true;
    bool Enabled = true;
    ZUN_METADATA_DECLARE(Controller);
};
// The view asks for these members by their string names, so each string must stay as the view
// expects it.
ZUN_METADATA_DEFINE(Controller, "manage_photo_view_test::Controller")
{
    c.Member("MenuBarQuery", &Controller::MenuBarQuery);
    c.Member("SelectedItem", &Controller::SelectedItem);
    c.Member("LockInput", &Controller::LockInput);
    c.Member("Loading", &Controller::Loading);
    c.Member("UpdateCount", &Controller::UpdateCount);
    c.Member("Visible", &Controller::Visible);
    c.Member("Enabled", &Controller::Enabled);
}

using photo_page_test::Events;
using photo_page_test::PageMovie;
using photo_page_test::Press;

using Code = CXR_ZInputMng;

// Each test gets a fresh player, movie, page and photo list. The tests write to controller and
// photos and call Publish, then read the widgets' visibility, the counter and the names gathered
// in events.
class ManagePage : public ::testing::Test {
protected:
    void SetUp() override
    {
        Widgets::RegisterDefaultValueFormatters();
        // Registered by address, so later changes to controller and photos reach the page with the
        // next Publish and need no new registration.
        registry.InsertObject("Controller", &controller);
        registry.InsertObject("Controller.PhotoList", &photos);
        // Held in the fixture and not in a local variable, so the bytes handed over by pointer
        // below stay valid during the test.
        m_bytes = PageMovie();
        const int32_t key = player.OpenMovieImage("Menu\\Manage.mwf", m_bytes.data(), m_bytes.size(), true);
        CXR_ZFlashFile* movie = player.FindMovie(key);
        // A fatal failure in SetUp makes the test framework skip the test body, so no test runs
        // with a null page.
        ASSERT_NE(movie, nullptr) << player.GetLastError();
        page = static_cast<ManagePhotoView*>(
            Widgets::Descriptors::CreateViewObject<ManagePhotoView>(movie, "ManagePhoto", nullptr));
        page->SetPlayer(&player);
        movie->SetView(page, 0);
        // Must be the same name as the plugin created below, which is how the page and its menu
        // bar are matched.
        page->SetMenuBarName("MenuBar");
        auto* bar = static_cast<Widgets::DynamicMenuBar*>(
            Widgets::Descriptors::CreatePluginObject<Widgets::DynamicMenuBar>("MenuBar", page));
        bar->SetRowPrefix(ZUN::TString("BTN_slot"));
        page->AddPlugin(bar);
        auto* counter =
            static_cast<Widgets::Label*>(Widgets::Descriptors::CreateWidgetObject<Widgets::Label>("TXT_pagecount"));
        // The text's id carries the parameters num and max, which Counter reads back.
        counter->SetTextById("PHOTO_COUNT", 0);
        page->AddWidget(counter);
        page->AddWidget(Widgets::Descriptors::CreateWidgetObject<Widgets::Widget>("MOV_load_main"));
        // The details are children of this clip, so the tests reach them by path, such as
        // "MOV_info/TXT_track", and hiding the clip is checked apart from hiding its texts.
        auto* info = Widgets::Descriptors::CreateWidgetObject<Widgets::Widget>("MOV_info");
        for (const char* name : {"TXT_track", "TXT_driver_name", "TXT_data", "TXT_car"})
            info->AddChild(Widgets::Descriptors::CreateWidgetObject<Widgets::Label>(name));
        info->AddChild(Widgets::Descriptors::CreateWidgetObject<Widgets::Widget>("TXT_corrupt_photo"));
        info->AddChild(Widgets::Descriptors::CreateWidgetObject<Widgets::Bitmap>("IMG_picture"));
        info->AddChild(Widgets::Descriptors::CreateWidgetObject<Widgets::Widget>("MOV_load"));
        page->AddWidget(info);
        page->AddWidget(Widgets::Descriptors::CreateWidgetObject<Widgets::Button>("PCBTN_confirm"));
        page->AddWidget(Widgets::Descriptors::CreateWidgetObject<Widgets::Button>("PCBTN_back"));
        player.Update(1.0f / 30.0f);
        page->OnShow();
        // Set last, after OnShow, so events records only what the page sends from here on.
        page->SetController(&events);
    }
    // The page is deleted here, while the player, the registry and the photo list are still alive;
    // the fixture's members are destroyed only afterwards.
    void TearDown() override { MemDeleteObject(page); }
    // Replaces the whole list with count loaded, undamaged photos and publishes it. Zero is
    // allowed and publishes an empty list.
    void Fill(size_t count)
    {
        photos.Photo.Clear();
        for (size_t i = 0; i < count; ++i) {
            DataView::Photo* photo = photos.Photo.EmplaceBack();
            std::snprintf(photo->Icon, sizeof photo->Icon, "ManagePhoto_IMG_%u", unsigned(i));
            photo->Loaded = true;
        }
        // The flag is up for this one delivery; later calls of Publish then change the selection
        // or a photo's state without announcing a new count.
        controller.UpdateCount = true;
        Publish();
        controller.UpdateCount = false;
    }
    void Publish() { page->ReceiveData(&registry); }
    // A missing widget is reported as a failure of its own. Returning just false would let a check
    // that something is hidden pass because of a misspelt path.
    bool Shown(const char* path) const
    {
        Widgets::Widget* w = page->FindWidgetByPath(path);
        EXPECT_NE(w, nullptr) << path;
        return w && w->IsVisible();
    }
    // The counter's two parameters, as "num/max".
    std::string Counter() const
    {
        // A missing label gives "?" and a missing parameter "-", so neither can be taken for a
        // real "0/0".
        auto* label = dynamic_cast<Widgets::Label*>(page->FindWidget("TXT_pagecount"));
        if (!label) return "?";
        const auto param = [&](const char16_t* name) {
            const TextLib::TextEntryParam* p = label->GetText().FindParam(name);
            return p ? ZUN::Utf16ToUtf8(p->text.c_str()) : std::string("-");
        };
        return param(u"num") + "/" + param(u"max");
    }

    Events events;
    Controller controller;
    DataView::PhotoList photos;
    ZUN::CXR_MetadataRegistryContext registry;
    CXR_ZPlayer player;
    std::vector<uint8_t> m_bytes;
    ManagePhotoView* page = nullptr;
};

TEST_F(ManagePage, WithoutPhotosThePanelAndTheDeleteAreHiddenAndTheCounterReadsNoughtOfNought)
{
    // Checked before any data is published: showing the page alone must already write both
    // noughts.
    EXPECT_EQ(Counter(), "0/0") << "as shown";
    EXPECT_FALSE(Shown("PCBTN_confirm"));
    Fill(0);
    EXPECT_EQ(Counter(), "0/0");
    EXPECT_FALSE(Shown("MOV_info"));
    EXPECT_FALSE(Shown("PCBTN_confirm"));
    // The call returns false for accepted keys as well as ignored ones, so the recorded events,
    // not the result, tell whether the page acted.
    EXPECT_FALSE(page->OnInputPress(Press(Code::kButtonOk)));
    EXPECT_TRUE(events.names.empty()) << "no delete is asked without a photo";
}

TEST_F(ManagePage, TheSelectedPhotoShowsItsTextsOnceLoadedAndADamagedOneItsDamageOnly)
{
    Fill(3);
    controller.SelectedItem = 1;
    Publish();
    // Index 1 reads as 2, and the 3 from Fill still stands although this delivery came with
    // UpdateCount down.
    EXPECT_EQ(Counter(), "2/3");
    EXPECT_TRUE(Shown("MOV_info"));
    EXPECT_TRUE(Shown("PCBTN_confirm"));
    // Damage outweighs loading: a photo that is damaged and not yet loaded shows the damage text
    // and no loading clip. The loading clip appears in just one of the four cases, not loaded and
    // not damaged.
    const struct Case {
        bool loaded, corrupted;
        bool texts, damage, loading;
    } cases[] = {{true, false, true, false, false}, {false, false, false, false, true}, {true, true, false, true, false},
                 {false, true, false, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.loaded) + std::to_string(c.corrupted));
        // Photo 1 is the selected one; changing another would leave the panel as it is.
        photos.Photo[1].Loaded = c.loaded;
        photos.Photo[1].Corrupted = c.corrupted;
        Publish();
        for (const char* text : {"MOV_info/TXT_track", "MOV_info/TXT_driver_name", "MOV_info/TXT_data", "MOV_info/TXT_car"})
            EXPECT_EQ(Shown(text), c.texts) << text;
        EXPECT_EQ(Shown("MOV_info/TXT_corrupt_photo"), c.damage);
        EXPECT_EQ(Shown("MOV_info/MOV_load"), c.loading);
    }
}

TEST_F(ManagePage, ConfirmAsksForTheDeleteAndBackLeavesAtOnceLockedAndEmptied)
{
    Fill(2);
    EXPECT_FALSE(page->OnInputPress(Press(Code::kButtonOk)));
    // Only the question is sent: the photos stay, and back still works afterwards.
    EXPECT_EQ(events.names, std::vector<std::string>{"ASK_DELETE_PHOTO"});
    events.names.clear();
    EXPECT_FALSE(page->OnInputPress(Press(Code::kButtonBack)));
    EXPECT_EQ(events.names, std::vector<std::string>{"GO_BACK"});
    // The controller's own LockInput is still false and nothing has been published since, so the
    // page must have locked itself.
    EXPECT_TRUE(page->IsInputLocked()) << "before the controller answers";
    // The page drops its own photos while the published list still holds two; the counter and the
    // texts follow the page's state.
    EXPECT_TRUE(page->GetPhotos().empty());
    EXPECT_EQ(Counter(), "0/0");
    EXPECT_FALSE(Shown("PCBTN_confirm"));
    EXPECT_FALSE(Shown("MOV_info/TXT_track"));
    events.names.clear();
    EXPECT_FALSE(page->OnInputPress(Press(Code::kButtonOk)));
    EXPECT_TRUE(events.names.empty()) << "locked";
}

TEST_F(ManagePage, WhileTheControllerLocksTheInputNothingIsTaken)
{
    Fill(2);
    controller.LockInput = true;
    // The lock takes effect by delivery: setting the controller's flag alone does not reach the
    // page.
    Publish();
    // Covers moving in the list as well as confirm and back.
    for (const int code : {int(Code::kButtonOk), int(Code::kButtonBack), int(Code::kPovDown)})
        EXPECT_FALSE(page->OnInputPress(Press(code))) << code;
    EXPECT_TRUE(events.names.empty());
}

TEST_F(ManagePage, ADeletedPhotosSlotWithoutItsClipIsRefreshedTheNextFrame)
{
    Fill(2);
    photos.Photo[0].JustDeleted = true;
    Publish();
    // Lowered in the list without a new delivery, so what happens below rests on what the page
    // noted when it received the data.
    photos.Photo[0].JustDeleted = false;
    // Receiving the data must not send the event; it waits for the page's next Update.
    EXPECT_TRUE(events.names.empty());
    page->Update(1.0f / 30.0f);
    EXPECT_EQ(events.names, std::vector<std::string>{"DO_DELETE_PHOTO"});
    page->Update(1.0f / 30.0f);
    // Still one event after a second frame: the pending refresh is used up when it is sent.
    EXPECT_EQ(events.names.size(), 1u) << "once";
}

} // namespace manage_photo_view_test
