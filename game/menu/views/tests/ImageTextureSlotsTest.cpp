// The picture slots of a page's panel: a picture is loaded into the page's movie once and
// shown in the slot's image and its twin's, the one before is let go, a picture that cannot
// be read leaves the slot empty, and the page going lets go of every picture.
#include "game/menu/views/ImageTextureSlots.h"

#include <gtest/gtest.h>

#include "game/dataviews/PhotoRecords.h"
#include "game/dataviews/RallyRecords.h"
#include "game/menu/views/CalendarSelectionView.h"
#include "game/menu/views/OrbitView.h"
#include "game/menu/views/StagePanel.h"
#include "game/menu/views/tests/StagePanelClipSupport.h"

#include <vector>

#include "PhotoPageTestSupport.h"
#include "libs/genericlib/Memory.h"
#include "libs/genericlib/Metadata.h"
#include "libs/genericlib/MetadataRegistration.h"
#include "libs/genericlib/MetadataRegistryContext.h"
#include "libs/plixplayer/FlashFile.h"
#include "libs/plixplayer/Player.h"
#include "libs/widget/Bitmap.h"
#include "libs/widget/PageCreators.h"
#include "libs/widget/View.h"
#include "ui/render/TextureEntry.h"
#include "ui/render/TextureManager.h"
#include "ui/render/tests/UiTextureTestSupport.h"

namespace image_texture_slots_test {

class Slots : public ::testing::Test {
protected:
    void SetUp() override
    {
        root.WriteTexture("GfxPak/StageA.dds", 16, 8);
        root.WriteTexture("GfxPak/StageB.dds", 16, 8);
        m_bytes = photo_page_test::PageMovie();
        const int32_t key = player.OpenMovieImage("Menu\\Panel.mwf", m_bytes.data(), m_bytes.size(), true);
        movie = player.FindMovie(key);
        ASSERT_NE(movie, nullptr) << player.GetLastError();
        page = static_cast<Widgets::View*>(Widgets::Descriptors::CreateViewObject<Widgets::View>(movie, "Panel", nullptr));
        movie->SetView(page, 0);
        slots.SetOwner(page);
        slots.SetImages(0, &background, &backgroundTwin);
        slots.SetImages(1, &picture, nullptr);
    }
    void TearDown() override { MemDeleteObject(page); }
    int32_t Holds(const char* name) const
    {
        UI::TextureEntry* entry = nullptr;
        return movie->GetTextureManager()->FindTexture(ZUN::CObjectId(name), &entry) && entry ? entry->GetReferenceCount() : 0;
    }
    static bool Shows(const Widgets::Bitmap& image, const char* name)
    {
        return image.GetTextureId() == ZUN::CObjectId(name && *name ? name : nullptr);
    }

    UiTextureTest::DataRoot root{"imagetextureslots2"};
    CXR_ZPlayer player;
    std::vector<uint8_t> m_bytes;
    CXR_ZFlashFile* movie = nullptr;
    Widgets::View* page = nullptr;
    Widgets::Bitmap background{"IMG_bkg_track1"}, backgroundTwin{"IMG_bkg_track1"}, picture{"IMG_stage"};
    ImageTextureSlots2 slots;
};

TEST_F(Slots, EachSlotHoldsOnePictureShownInBothItsImages)
{
    // Each step: the slot, the name given, then what the slot and the movie hold.
    const struct {
        size_t slot;
        const char* name;
        const char* shown;
        int32_t holdsA, holdsB;
    } steps[] = {
        {0, "StageA.dds", "StageA.dds", 1, 0},
        {0, "StageA.dds", "StageA.dds", 1, 0}, // the same again: nothing loaded twice
        {1, "StageA.dds", "StageA.dds", 2, 0}, // the other slot holds its own
        {0, "StageB.dds", "StageB.dds", 1, 1}, // the one before let go
        {0, "Missing.dds", "", 1, 0},          // cannot be read: the slot is empty
        {1, "", "", 0, 0},                     // no name: the picture goes
        {7, "StageA.dds", "", 0, 0},           // no such slot
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(std::string(s.name) + " in slot " + std::to_string(s.slot));
        slots.Show(s.slot, s.name);
        if (s.slot < ImageTextureSlots2::kSlots) EXPECT_EQ(slots.GetSlot(s.slot).texture, s.shown);
        EXPECT_EQ(Holds("StageA.dds"), s.holdsA);
        EXPECT_EQ(Holds("StageB.dds"), s.holdsB);
    }
    slots.Show(0, "StageB.dds");
    EXPECT_TRUE(Shows(background, "StageB.dds"));
    EXPECT_TRUE(Shows(backgroundTwin, "StageB.dds")) << "the twin clip's image too";
    EXPECT_TRUE(Shows(picture, nullptr));
}

TEST_F(Slots, ThePageGoingLetsGoOfEveryPicture)
{
    slots.Show(0, "StageA.dds");
    slots.Show(1, "StageB.dds");
    slots.Release();
    EXPECT_EQ(Holds("StageA.dds"), 0);
    EXPECT_EQ(Holds("StageB.dds"), 0);
    for (const Widgets::Bitmap* image : {&background, &backgroundTwin, &picture}) EXPECT_TRUE(Shows(*image, nullptr));
    EXPECT_EQ(slots.GetSlot(0).texture, "");
    slots.Release(); // twice: nothing left to let go
    // Without an owner nothing is loaded or let go.
    ImageTextureSlots2 unowned;
    unowned.SetImages(0, &picture, nullptr);
    unowned.Show(0, "StageA.dds");
    EXPECT_EQ(unowned.GetSlot(0).texture, "");
    EXPECT_EQ(Holds("StageA.dds"), 0);
    unowned.Release();
}

// The championship calendar's three background slots work the same way, each on its own.
TEST_F(Slots, ThreeSlotsEachHoldTheirOwnPicture)
{
    ImageTextureSlots3 backgrounds;
    Widgets::Bitmap images[3] = {Widgets::Bitmap("IMG_bkg_track1"), Widgets::Bitmap("IMG_bkg_track2"),
                                 Widgets::Bitmap("IMG_bkg_track3")};
    backgrounds.SetOwner(page);
    for (size_t slot = 0; slot < 3; ++slot) backgrounds.SetImages(slot, &images[slot], nullptr);
    backgrounds.Show(0, "StageA.dds");
    backgrounds.Show(1, "StageB.dds");
    backgrounds.Show(2, "StageA.dds");
    EXPECT_EQ(Holds("StageA.dds"), 2);
    EXPECT_EQ(Holds("StageB.dds"), 1);
    backgrounds.Show(2, nullptr);
    EXPECT_EQ(Holds("StageA.dds"), 1);
    EXPECT_TRUE(Shows(images[2], nullptr));
    EXPECT_TRUE(Shows(images[0], "StageA.dds"));
    backgrounds.Release();
    EXPECT_EQ(Holds("StageA.dds") + Holds("StageB.dds"), 0);
}

// The stage pages' panel takes its one picture slot in the view it is bound to: the stage's
// picture is loaded into the view's movie and shown, the one before let go, and the view
// going lets go of it.
TEST_F(Slots, TheStagePanelLoadsTheStagesPictureIntoItsViewsMovie)
{
    Widgets::Widget* clip = StagePanelTest::PanelClip();
    clip->AddChild(MemNew<Widgets::Bitmap>("IMG_stage"));
    page->AddWidget(clip);
    FrontEnd::StagePanel panel;
    panel.Bind(*page);
    ASSERT_NE(panel.picture, nullptr);
    DataView::Stage stage;
    for (const char* name : {"StageA.dds", "StageB.dds"}) {
        SCOPED_TRACE(name);
        stage.Preview = name;
        panel.ShowStage(stage, true);
        EXPECT_TRUE(Shows(*panel.picture, name));
        EXPECT_EQ(Holds(name), 1);
    }
    EXPECT_EQ(Holds("StageA.dds"), 0) << "the picture shown before";
    panel.ReleasePictures();
    EXPECT_EQ(Holds("StageB.dds"), 0);
    EXPECT_TRUE(Shows(*panel.picture, nullptr));
}

} // namespace image_texture_slots_test

namespace image_texture_slots_test {

// The race menu's and the stage pages' panel loads the rally's big logo into its view's
// movie as it does the stage's picture, each in a slot of its own: the logo before let go,
// no name leaving the logo as it is, and the view going letting go of both.
TEST_F(Slots, TheStagePanelLoadsTheRallysLogoIntoItsViewsMovie)
{
    Widgets::Widget* clip = StagePanelTest::PanelClip();
    clip->AddChild(MemNew<Widgets::Bitmap>("IMG_stage"));
    clip->AddChild(MemNew<Widgets::Bitmap>("IMG_rallylogo_big"));
    page->AddWidget(clip);
    FrontEnd::StagePanel panel;
    panel.Bind(*page);
    ASSERT_NE(panel.rallyLogo, nullptr);
    // Each step: the logo named, then the one shown and what the movie holds.
    const struct {
        const char* named;
        const char* shown;
        int32_t holdsA, holdsB;
    } steps[] = {
        {"StageA.dds", "StageA.dds", 1, 0},
        {"StageA.dds", "StageA.dds", 1, 0}, // named again: loaded once
        {nullptr, "StageA.dds", 1, 0},      // no name: the logo stays
        {"StageB.dds", "StageB.dds", 0, 1}, // the one before let go
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.named ? s.named : "none");
        panel.ShowRallyLogo(s.named);
        EXPECT_TRUE(Shows(*panel.rallyLogo, s.shown));
        EXPECT_EQ(Holds("StageA.dds"), s.holdsA);
        EXPECT_EQ(Holds("StageB.dds"), s.holdsB);
    }
    DataView::Stage stage;
    stage.Preview = "StageB.dds";
    panel.ShowStage(stage, true);
    EXPECT_EQ(Holds("StageB.dds"), 2) << "the stage's picture is a slot of its own";
    EXPECT_TRUE(Shows(*panel.rallyLogo, "StageB.dds"));
    panel.ReleasePictures();
    EXPECT_EQ(Holds("StageB.dds"), 0);
    EXPECT_TRUE(Shows(*panel.rallyLogo, nullptr));
    EXPECT_TRUE(Shows(*panel.picture, nullptr));
}

} // namespace image_texture_slots_test

namespace image_texture_slots_test {

// What the championship calendar's controller publishes as "Controller": the rallies on
// offer and the focused one.
struct CalendarController {
    const char* AvailableRallyQuery = "Controller.CalendarSelection/AvailableRallies/Rally";
    int32_t CurrentRally = 0;
    DataView::CalendarSelection CalendarSelection;
    ZUN_METADATA_DECLARE(CalendarController);
};
ZUN_METADATA_DEFINE(CalendarController, "image_texture_slots_test::CalendarController")
{
    c.Member("AvailableRallyQuery", &CalendarController::AvailableRallyQuery);
    c.Member("CurrentRally", &CalendarController::CurrentRally);
    c.Member("CalendarSelection", &CalendarController::CalendarSelection);
}

// What the photo-mode page's controller publishes as "Controller".
struct PhotoController {
    const char* RallyBigLogo = "";
    DataView::PhotoMode PhotoMode;
    ZUN_METADATA_DECLARE(PhotoController);
};
ZUN_METADATA_DEFINE(PhotoController, "image_texture_slots_test::PhotoController")
{
    c.Member("RallyBigLogo", &PhotoController::RallyBigLogo);
    c.Member("PhotoMode", &PhotoController::PhotoMode);
}

// The championship calendar loads the focused rally's big logo into its movie: another
// rally's logo replaces it, a rally without one leaves none, and the page going lets go of
// it.
TEST_F(Slots, TheCalendarLoadsTheFocusedRallysLogoIntoItsMovie)
{
    auto* calendar = static_cast<CalendarSelectionView*>(
        Widgets::Descriptors::CreateViewObject<CalendarSelectionView>(movie, "Calendar", nullptr));
    auto* panel = MemNew<Widgets::Widget>("MOV_3D_01");
    auto* track = MemNew<Widgets::Widget>("MOV_track");
    auto* logo = MemNew<Widgets::Bitmap>("IMG_rallylogo_big");
    track->AddChild(logo);
    panel->AddChild(track);
    calendar->AddWidget(panel);
    calendar->OnShow();
    CalendarController controller;
    for (const char* key : {"RallyA", "RallyB", "RallyC"}) {
        DataView::Rally* rally = controller.CalendarSelection.AvailableRallies.Rally.EmplaceBack();
        rally->Key = ZUN::CObjectId(key);
    }
    controller.CalendarSelection.AvailableRallies.Rally[0].LogoBig = "StageA.dds";
    controller.CalendarSelection.AvailableRallies.Rally[1].LogoBig = "StageB.dds";
    ZUN::CXR_MetadataRegistryContext context;
    context.InsertObject("Controller", &controller);
    context.InsertObject("Controller.CalendarSelection", &controller.CalendarSelection);
    // Each step: the rally focused, then the logo shown and what the movie holds.
    const struct {
        int32_t rally;
        const char* shown;
        int32_t holdsA, holdsB;
    } steps[] = {
        {0, "StageA.dds", 1, 0},
        {0, "StageA.dds", 1, 0}, // the same rally again: loaded once
        {1, "StageB.dds", 0, 1}, // the one before let go
        {2, "", 0, 0},           // a rally without a logo: none
        {0, "StageA.dds", 1, 0},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE("rally " + std::to_string(s.rally));
        controller.CurrentRally = s.rally;
        calendar->ReceiveData(&context);
        EXPECT_EQ(calendar->GetRallyLogo().GetSlot(0).texture, s.shown);
        EXPECT_TRUE(Shows(*logo, s.shown));
        EXPECT_EQ(Holds("StageA.dds"), s.holdsA);
        EXPECT_EQ(Holds("StageB.dds"), s.holdsB);
    }
    calendar->OnDetach();
    EXPECT_EQ(Holds("StageA.dds"), 0) << "the page gone from its movie";
    EXPECT_TRUE(Shows(*logo, nullptr));
    MemDeleteObject(calendar);
}

// The photo-mode page loads the rally's big logo its page data names into its movie unless
// only the camera's information is refreshed, and the page going lets go of it.
TEST_F(Slots, ThePhotoModePageLoadsTheRallysLogoIntoItsMovie)
{
    auto* photo = static_cast<OrbitView*>(Widgets::Descriptors::CreateViewObject<OrbitView>(movie, "PhotoMode", nullptr));
    auto* fade = MemNew<Widgets::Widget>("MOV_fade");
    auto* logo = MemNew<Widgets::Bitmap>("IMG_rallylogo_big");
    fade->AddChild(logo);
    photo->AddWidget(fade);
    photo->OnShow();
    ASSERT_TRUE(photo->IsBound());
    PhotoController controller;
    ZUN::CXR_MetadataRegistryContext context;
    context.InsertObject("Controller", &controller);
    // Each step: the logo named, whether only the camera's information is refreshed, then
    // the logo shown and what the movie holds.
    const struct {
        const char* named;
        bool cameraOnly;
        const char* shown;
        int32_t holdsA, holdsB;
    } steps[] = {
        {"", false, "", 0, 0},                     // none named: none shown
        {"StageA.dds", false, "StageA.dds", 1, 0},
        {"StageB.dds", true, "StageA.dds", 1, 0},  // the camera's information only
        {"StageB.dds", false, "StageB.dds", 0, 1}, // the one before let go
        {"Missing.dds", false, "", 0, 0},          // cannot be read: none shown
        {"StageA.dds", false, "StageA.dds", 1, 0},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.named);
        controller.RallyBigLogo = s.named;
        controller.PhotoMode.RefreshOnlyCameraInfo = s.cameraOnly;
        photo->ReceiveData(&context);
        EXPECT_EQ(photo->GetRallyLogo().GetSlot(0).texture, s.shown);
        EXPECT_TRUE(Shows(*logo, s.shown));
        EXPECT_EQ(Holds("StageA.dds"), s.holdsA);
        EXPECT_EQ(Holds("StageB.dds"), s.holdsB);
    }
    photo->OnDetach();
    EXPECT_EQ(Holds("StageA.dds"), 0) << "the page gone from its movie";
    EXPECT_TRUE(Shows(*logo, nullptr));
    MemDeleteObject(photo);
}

} // namespace image_texture_slots_test
