// The picture slots of a page's panel: a picture is loaded into the page's movie once and
// shown in the slot's image and its twin's, the one before is let go, a picture that cannot
// be read leaves the slot empty, and the page going lets go of every picture.
#include "game/menu/views/ImageTextureSlots.h"

#include <gtest/gtest.h>

#include "game/dataviews/RallyRecords.h"
#include "game/menu/views/StagePanel.h"
#include "game/menu/views/tests/StagePanelClipSupport.h"

#include <vector>

#include "PhotoPageTestSupport.h"
#include "libs/genericlib/Memory.h"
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
