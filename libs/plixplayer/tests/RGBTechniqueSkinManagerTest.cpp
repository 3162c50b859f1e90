// The UI's skin colour: a known colour becomes the skin and is named "SKIN" too; an unknown
// one keeps the stored colour but makes the skin invalid, so colour pairs fall back to their
// own colour; a colour added later is taken when the skin is applied again.
#include "libs/plixplayer/RGBTechniqueSkinManager.h"

#include <gtest/gtest.h>

#include "libs/plixplayer/ColorsDictionary.h"

namespace skin_manager_test {

constexpr uint32_t kGreen = 0xFF40C860u;
constexpr uint32_t kBlue = 0xFF2040C0u;

TEST(RGBTechniqueSkinManager, AKnownColourIsTheSkinAndAnUnknownOneMakesPairsFallBack)
{
    ColorsDictionary colours;
    colours.Set(ZUN::CObjectId("QEL_GREEN"), kGreen);
    colours.Set(ZUN::CObjectId("Blue"), kBlue);
    RGBTechniqueSkinManager skin(&colours, ZUN::CObjectId(RGBTechniqueSkinManager::kDefaultSkin));
    ASSERT_TRUE(skin.IsSkinValid());
    EXPECT_EQ(skin.GetSkinColour(), kGreen);
    uint32_t named = 0;
    ASSERT_TRUE(colours.Find(ZUN::CObjectId("SKIN"), &named));
    EXPECT_EQ(named, kGreen);

    const uint32_t source = 0xFF101010u;
    const struct Case {
        const char* skin;
        bool valid;
        const uint32_t* source;
        uint32_t colour, skinned;
    } cases[] = {{"Blue", true, &source, source, kBlue},
                 {"Blue", true, nullptr, ISkinManager::kNoSourceColour, kBlue},
                 {"NoSuchColour", false, &source, source, source},
                 {"NoSuchColour", false, nullptr, ISkinManager::kNoSourceColour, ISkinManager::kNoSourceColour}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.skin);
        skin.SetSkin(ZUN::CObjectId(c.skin));
        EXPECT_EQ(skin.IsSkinValid(), c.valid);
        const ISkinManager::ColourPair pair = skin.GetColourPair(c.source);
        EXPECT_EQ(pair.colour, c.colour);
        EXPECT_EQ(pair.skinned, c.skinned);
        EXPECT_EQ(pair.extra, 0u);
    }
    EXPECT_EQ(skin.GetSkinColour(), kBlue) << "an unknown colour keeps the stored one";
    ASSERT_TRUE(colours.Find(ZUN::CObjectId("SKIN"), &named));
    EXPECT_EQ(named, kBlue);

    // The unknown name added later: applying the skin again takes it.
    colours.Set(ZUN::CObjectId("NoSuchColour"), kGreen);
    skin.ReapplySkin();
    EXPECT_TRUE(skin.IsSkinValid());
    EXPECT_EQ(skin.GetSkinColour(), kGreen);
}

TEST(RGBTechniqueSkinManager, WithoutColoursNoSkinIsValid)
{
    RGBTechniqueSkinManager skin(nullptr, ZUN::CObjectId("QEL_GREEN"));
    EXPECT_FALSE(skin.IsSkinValid());
    const uint32_t source = 0xFF808080u;
    EXPECT_EQ(skin.GetColourPair(&source).skinned, source);
}

} // namespace skin_manager_test
