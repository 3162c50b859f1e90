// The hot-seat players' icons: a page showing whose turn it is draws a player's icon only once
// the set is in its own movie's textures; a page without a movie, or an installation without
// the set, gets a refusal rather than a picture.
#include "libs/widget/racing/PlayerIcons.h"

#include <gtest/gtest.h>

#include <string>

#include "libs/widget/Bitmap.h"
#include "libs/widget/tests/BasicWidgetsTestSupport.h"
#include "ui/render/tests/UiTextureTestSupport.h"

namespace {

using Widgets::Racing::PlayerIcons;
using WidgetTest::WidgetPage;

// The set as the installation carries it: two players' icons on one texture.
void WriteIcons(const UiTextureTest::DataRoot& root)
{
    root.Write("GfxPak/IconsGenericIconsSmall.lib",
               "TXT1\nNumTex\n1\nNumSpr\n2\n"
               "szSprite HotSeatPlayer1.dds\niTexNr 0\naiX 0 32\naiY 0 32\nbRot 0\nbSkinned 0\nEndStruct\n"
               "szSprite HotSeatPlayer2.dds\niTexNr 0\naiX 32 64\naiY 0 32\nbRot 0\nbSkinned 0\nEndStruct\n");
    root.WriteTexture("GfxPak/IconsGenericIconsSmall/IconsGenericIconsSmall00.dds", 64, 32);
}

TEST(PlayerIcons, APlayersIconIsDrawnOnlyFromAMovieThatLoadedTheSet)
{
    const struct {
        const char* what;
        bool onDisk;  // the installation carries the set
        bool load;    // the page loads it into its movie
        const char* icon;
        bool loaded;
        bool shown;
    } cases[] = {
        {"loaded, second player", true, true, "HotSeatPlayer2.dds", true, true},
        {"loaded, first player", true, true, "HotSeatPlayer1.dds", true, true},
        {"loaded, no such player", true, true, "HotSeatPlayer3.dds", true, false},
        {"never loaded", true, false, "HotSeatPlayer2.dds", false, false},
        {"not installed", false, true, "HotSeatPlayer2.dds", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        UiTextureTest::DataRoot root(c.onDisk ? "playericons_set" : "playericons_none");
        if (c.onDisk) WriteIcons(root);
        Widgets::Bitmap picture("Pic");
        WidgetPage page;
        page.Open({&picture});
        ASSERT_TRUE(picture.IsBound());
        if (c.load) EXPECT_EQ(PlayerIcons::Load(page.movie), c.loaded) << page.movie->GetTextureManager()->GetLastError();
        picture.SetTextureByName(c.icon);
        page.Step(1);
        EXPECT_EQ(picture.GetTextureRef().GetEntry() != nullptr, c.shown);
        EXPECT_TRUE(picture.GetTextureId() == ZUN::CObjectId(c.icon)) << "the name stays whether drawn or not";
    }
}

TEST(PlayerIcons, LoadingTwiceKeepsTheSetAndNoMovieIsRefused)
{
    UiTextureTest::DataRoot root("playericons_twice");
    WriteIcons(root);
    Widgets::Bitmap picture("Pic");
    WidgetPage page;
    page.Open({&picture});
    EXPECT_TRUE(PlayerIcons::Load(page.movie));
    EXPECT_TRUE(PlayerIcons::Load(page.movie)) << "the movie has it already";
    picture.SetTextureByName("HotSeatPlayer1.dds");
    page.Step(1);
    EXPECT_NE(picture.GetTextureRef().GetEntry(), nullptr);
    EXPECT_FALSE(PlayerIcons::Load(nullptr));
}

} // namespace
