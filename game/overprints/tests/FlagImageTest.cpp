// The overprints' nation flag: the movie's own picture until a flag texture is named, then
// that texture of the movie's in its place, not drawn while the movie has none of that name.
#include "game/overprints/FlagImage.h"

#include <gtest/gtest.h>

#include "libs/widget/tests/BasicWidgetsTestSupport.h"
#include "platform/render/Texture.h"
#include "ui/render/TextureEntry.h"
#include "ui/render/TextureManager.h"

namespace {

using WidgetTest::WidgetPage;

// Whether the page's shape "Pic" (character 3, the only one placed right of x 0) was drawn in
// the last frame.
bool PicDrawn(WidgetPage& page)
{
    for (const UI::MT_Renderer::Record& r : page.player.GetRenderer().GetRecords())
        if (r.call == UI::MT_Renderer::kCharacter && r.id == 3 && r.matrix[4] > 0.0f) return true;
    return false;
}

TEST(FlagImage, NoFlagNameKeepsTheMoviesPictureANamedFlagReplacesItOnceTheMovieHasIt)
{
    const struct {
        const char* flag;
        bool inTextures; // the movie's textures hold a picture of that name
        bool set;
        bool drawn;
    } cases[] = {
        {nullptr, false, false, true},
        {"", false, false, true},
        {"", true, false, true},
        {"Flag_FRA.dds", false, true, false},
        {"Flag_FRA.dds", true, true, true},
    };
    for (const auto& c : cases) {
        const std::string what = std::string(c.flag ? c.flag : "null") + (c.inTextures ? " in the textures" : "");
        FlagImage flag("Pic");
        WidgetPage page;
        page.Open({&flag});
        ASSERT_TRUE(flag.IsBound()) << what;
        UI::TextureEntry* added = nullptr;
        if (c.inTextures) {
            auto* texture = static_cast<ZUN::CTexture2D*>(ZUN::CTextureManager::Create(ZUN::kClassTexture2D));
            texture->Create(16, 8, 1, ZUN::kFormatColor, 0, 0, ZUN::kUsageTexture, 0, 0);
            added = page.movie->GetTextureManager()->AddSprite(texture, ZUN::CObjectId("Flag_FRA.dds"), {0, 0}, {1, 1},
                                                               false, false);
            ZUN::ObjectRef::Release(texture);
            ASSERT_NE(added, nullptr);
        }
        flag.SetFlag(c.flag);
        page.Step(1);
        EXPECT_EQ(flag.IsFlagSet(), c.set) << what;
        EXPECT_EQ(PicDrawn(page), c.drawn) << what;
        // The movie's own picture takes none of the movie's textures.
        EXPECT_EQ(flag.GetTextureRef().GetEntry(), c.set ? added : nullptr) << what;
        if (c.set) EXPECT_EQ(flag.GetFlagName(), c.flag) << what;
    }
}

TEST(FlagImage, AnEmptyNameAfterAFlagLeavesTheFlag)
{
    FlagImage flag;
    EXPECT_STREQ(flag.GetName(), "IMG_flag");
    flag.SetFlag("Flag_GBR.dds");
    flag.SetFlag("");
    flag.SetFlag(nullptr);
    EXPECT_TRUE(flag.IsFlagSet());
    EXPECT_EQ(flag.GetFlagName(), "Flag_GBR.dds");
    EXPECT_TRUE(flag.GetTextureId() == ZUN::CObjectId("Flag_GBR.dds"));
}

} // namespace
