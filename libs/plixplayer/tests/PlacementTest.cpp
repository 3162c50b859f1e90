/*
 * Writes small movies in memory with MovieWriter, opens them in a player and checks what the
 * placement tags make of the objects on the display list. Each ShowFrame closes a frame, and each
 * Parse call on the movie's parser takes in one frame, so objects can be looked up by depth only
 * after the parse that places them. The tests cover what a repeated placement keeps, what an
 * object's name sets, and how colour transforms and enabled states pass down from parent to child.
 * Two tests need no placement of their own for the arithmetic of colours or the size of a tag.
 */
#include "libs/plixplayer/BinRead.h"
#include "libs/plixplayer/DisplayList.h"
#include "libs/plixplayer/PlacedObj.h"
#include "libs/plixplayer/ZBinParser.h"
#include "libs/plixplayer/tests/MovieTestSupport.h"

using namespace MovieTest;

namespace {

// A transform that scales alpha alone. Multipliers count in 256ths, so 128 is one half; index 3 is
// alpha.
CXR_ZColorTransform Alpha(int16_t a)
{
    CXR_ZColorTransform t;
    t.mul[3] = a;
    return t;
}

} // namespace

TEST(Placement, MoveFlagKeepsTheOldMatrixAndColourUnlessTheTagGivesItsOwn)
{
    MovieWriter w(1280, 720, 30.0f);
    w.DefineShape(1, 0, 0, 10, 10, 0xFFFFFFFFu);
    w.DefineShape(2, 0, 0, 20, 20, 0xFF00FFFFu);
    MovieWriter::Place first;
    first.depth = 5;
    first.character = 1;
    first.hasMatrix = true;
    first.matrix.tx = 10;
    first.hasColour = true;
    first.colour = Alpha(128);
    w.PlaceObject2(first);
    w.ShowFrame();
    MovieWriter::Place moved;
    moved.depth = 5;
    moved.character = 2;
    // This tag has a new character but neither matrix nor colour, so both have to come from the
    // object already at depth 5.
    moved.move = true;
    w.PlaceObject2(moved);
    MovieWriter::Place empty = moved;
    empty.depth = 6; // nothing there: a new object all the same
    w.PlaceObject2(empty);
    w.ShowFrame();
    CXR_ZPlayer player;
    CXR_ZFlashFile* movie = Open(player, w.Finish(false));
    ASSERT_NE(nullptr, movie);
    movie->GetParser()->Parse(nullptr);
    CXR_ZPlacedObj* before = AtDepth(movie, 5);
    ASSERT_NE(nullptr, before);
    // The second call reads the second frame, with both the move and the placement at the empty
    // depth.
    movie->GetParser()->Parse(nullptr);
    CXR_ZPlacedObj* after = AtDepth(movie, 5);
    ASSERT_NE(nullptr, after);
    EXPECT_EQ(2, after->GetCharacterId());
    EXPECT_FLOAT_EQ(10.0f, after->GetLocalMatrix().m[3][0]);
    EXPECT_TRUE(after->HasPlaceColor());
    EXPECT_EQ(128, after->GetPlaceColor().mul[3]);
    ASSERT_NE(nullptr, AtDepth(movie, 6));
    EXPECT_EQ(2, AtDepth(movie, 6)->GetCharacterId());
    // Depth 6 had no earlier object, so there was no colour to carry over.
    EXPECT_FALSE(AtDepth(movie, 6)->HasPlaceColor());
}

TEST(Placement, PlacingTheSameCharacterAgainKeepsTheObjectWithItsNewMatrix)
{
    MovieWriter w(1280, 720, 30.0f);
    w.DefineShape(1, 0, 0, 10, 10, 0xFFFFFFFFu);
    MovieWriter::Matrix m;
    m.tx = 5;
    w.PlaceObject(1, 3, m);
    w.ShowFrame();
    m.tx = 50;
    w.PlaceObject(1, 3, m);
    w.ShowFrame();
    CXR_ZPlayer player;
    CXR_ZFlashFile* movie = Open(player, w.Finish(false));
    ASSERT_NE(nullptr, movie);
    movie->GetParser()->Parse(nullptr);
    CXR_ZPlacedObj* first = AtDepth(movie, 3);
    movie->GetParser()->Parse(nullptr);
    // The object is the same one, not a new one in its place, so a pointer taken before the second
    // placement still leads to it and shows the new translation.
    EXPECT_EQ(first, AtDepth(movie, 3));
    EXPECT_FLOAT_EQ(50.0f, first->GetLocalMatrix().m[3][0]);
}

TEST(Placement, PlaceObjectCarriesAColourTransformOnlyPastTwentyEightBytes)
{
    const CXR_ZColorTransform half = Alpha(128);
    for (const bool withColour : {false, true}) {
        MovieWriter w(1280, 720, 30.0f);
        w.DefineShape(1, 0, 0, 10, 10, 0xFFFFFFFFu);
        w.PlaceObject(1, 1, MovieWriter::Matrix(), withColour ? &half : nullptr);
        w.ShowFrame();
        const std::vector<uint8_t> bytes = w.Finish(false);
        CXR_ZPlayer player;
        CXR_ZFlashFile* movie = Open(player, bytes);
        ASSERT_NE(nullptr, movie);
        // The placement's payload size, read from the file.
        CXR_ZTagHeader tag;
        // Walks the tags from the end of the header; the next one starts where the payload of the
        // last ends. ReadTagAt has to come first in the condition, since it fills the tag whose
        // code is then compared.
        uint32_t at = kPlixHeaderSize;
        while (movie->GetParser()->ReadTagAt(at, uint32_t(bytes.size()), &tag) && tag.code != kTagPlaceObject)
            at = tag.offset + tag.length;
        // The colour transform adds 16 bytes to the 28 of a placement without one.
        EXPECT_EQ(withColour ? 44u : 28u, tag.length);
        movie->GetParser()->Parse(nullptr);
        EXPECT_EQ(withColour, AtDepth(movie, 1)->HasPlaceColor());
    }
}

TEST(Placement, ThreeDimensionalSlotsComeFromTheNamesLastTwoDigits)
{
    struct Case {
        const char* name;
        bool on;
        int32_t slot;
    };
    // The digits count from 1 and the slots from 0: 03 gives slot 2 and 08 gives slot 7, the last.
    // 00 and 09 fall outside, so the object is not three-dimensional and its slot reads -1.
    const Case cases[] = {{"MOV_3D03", true, 2}, {"MOV_3D01", true, 0}, {"MOV_3D08", true, 7},
                          {"MOV_3D09", false, -1}, {"MOV_3D00", false, -1}, {"Panel", false, -1}};
    for (const Case& c : cases) {
        MovieWriter w(1280, 720, 30.0f);
        w.DefineShape(1, 0, 0, 10, 10, 0xFFFFFFFFu);
        MovieWriter::Place p;
        p.character = 1;
        p.name = c.name;
        p.hasMatrix = true;
        p.matrix.tx = 7;
        w.PlaceObject2(p);
        w.ShowFrame();
        CXR_ZPlayer player;
        CXR_ZFlashFile* movie = Open(player, w.Finish(false));
        ASSERT_NE(nullptr, movie);
        movie->GetParser()->Parse(nullptr);
        CXR_ZPlacedObj* o = AtDepth(movie, 1);
        EXPECT_EQ(c.on, o->Is3D()) << c.name;
        EXPECT_EQ(c.slot, o->Get3DSlot()) << c.name;
        EXPECT_FLOAT_EQ(7.0f, o->GetLocalMatrix().m[3][0]) << "PlaceObject2 keeps the translation";
    }
}

TEST(Placement, APlaceObjectOfAnExportedSlotNameIsCentred)
{
    MovieWriter w(1280, 720, 30.0f);
    w.DefineShape(1, 0, 0, 10, 10, 0xFFFFFFFFu);
    // PlaceObject is given no name here, so the object takes the exported name of its character,
    // and with it slot 1 from the digits 02.
    w.Export(1, "MOV_3D02");
    MovieWriter::Matrix m;
    m.tx = 40;
    m.ty = 30;
    w.PlaceObject(1, 1, m);
    w.ShowFrame();
    CXR_ZPlayer player;
    CXR_ZFlashFile* movie = Open(player, w.Finish(false));
    ASSERT_NE(nullptr, movie);
    movie->GetParser()->Parse(nullptr);
    CXR_ZPlacedObj* o = AtDepth(movie, 1);
    EXPECT_EQ(1, o->Get3DSlot());
    EXPECT_STREQ("MOV_3D02", o->GetInstanceName());
    // The translation (40, 30) of the tag is dropped for a slot placed this way, whereas a slot
    // named by PlaceObject2 keeps its own.
    EXPECT_FLOAT_EQ(0.0f, o->GetLocalMatrix().m[3][0]);
    EXPECT_FLOAT_EQ(0.0f, o->GetLocalMatrix().m[3][1]);
}

TEST(Placement, NamePrefixesSetAlignmentPlatformVisibilityAndName)
{
    struct Case {
        const char* name;
        const char* remaining;
        bool enabled;
        bool visible;
        uint8_t horizontal, vertical;
    };
    // Prefixes are taken off one after another, in either case of letters as pc_ shows. In
    // lt_HIDE_n_Box, lt_ sets both alignments to 1, HIDE_ hides the object, n_ changes none of the
    // states checked, and Box remains. A pair such as ll_ is no prefix and stays in the name; H_
    // leaves the name empty. PS3_ disables the object and pc_ leaves it enabled.
    const Case cases[] = {
        {"PS3_btnStart", "btnStart", false, true, 0, 0},
        {"PS3_n_btnStart", "btnStart", false, true, 0, 0},
        {"pc_btnStart", "btnStart", true, true, 0, 0},
        {"lt_Title", "Title", true, true, 1, 1},
        {"rb_Title", "Title", true, true, 2, 2},
        {"ll_Title", "ll_Title", true, true, 0, 0},
        {"HIDE_Panel", "Panel", true, false, 0, 0},
        {"H_", "", true, false, 0, 0},
        {"lt_HIDE_n_Box", "Box", true, false, 1, 1},
    };
    for (const Case& c : cases) {
        MovieWriter w(1280, 720, 30.0f);
        w.DefineShape(1, 0, 0, 10, 10, 0xFFFFFFFFu);
        MovieWriter::Place p;
        p.character = 1;
        p.name = c.name;
        w.PlaceObject2(p);
        w.ShowFrame();
        CXR_ZPlayer player;
        CXR_ZFlashFile* movie = Open(player, w.Finish(false));
        ASSERT_NE(nullptr, movie);
        movie->GetParser()->Parse(nullptr);
        CXR_ZPlacedObj* o = AtDepth(movie, 1);
        EXPECT_STREQ(c.remaining, o->GetInstanceName()) << c.name;
        EXPECT_EQ(c.enabled, o->IsEnabled()) << c.name;
        EXPECT_EQ(c.visible, o->IsVisible()) << c.name;
        EXPECT_EQ(c.horizontal, o->GetHorizontalAlignment()) << c.name;
        EXPECT_EQ(c.vertical, o->GetVerticalAlignment()) << c.name;
    }
}

TEST(Placement, HalfAlphaUnderHalfAlphaIsAQuarter)
{
    MovieWriter w(1280, 720, 30.0f);
    w.DefineShape(1, 0, 0, 10, 10, 0xFFFFFFFFu);
    MovieWriter::Place p;
    p.character = 1;
    p.hasColour = true;
    p.colour = Alpha(128);
    w.PlaceObject2(p);
    w.ShowFrame();
    CXR_ZPlayer player;
    CXR_ZFlashFile* movie = Open(player, w.Finish(false));
    ASSERT_NE(nullptr, movie);
    movie->GetParser()->Parse(nullptr);
    CXR_ZPlacedObj* o = AtDepth(movie, 1);
    const CXR_ZColorTransform half = Alpha(128);
    o->SetColorTransformOverride(&half);
    o->UpdateColorTransform();
    // 128 * 128 >> 8 is 64, a quarter of 256.
    EXPECT_EQ(64, o->GetEffectiveColorTransform().mul[3]);
    // The override is taken away first, so that the next result comes from the stage's alpha and
    // the place transform.
    o->SetColorTransformOverride(nullptr);
    movie->GetDisplayList()->SetAlpha(128); // the stage's alpha over the place transform
    o->UpdateColorTransform();
    EXPECT_EQ(64, o->GetEffectiveColorTransform().mul[3]);
    EXPECT_EQ(63, o->GetEffectiveColorTransform().Apply(3, 255)); // 255 * 64 >> 8
}

TEST(Placement, ColourTransformsComposeMultipliersAndScaledOffsets)
{
    CXR_ZColorTransform inner, outer;
    inner.mul[0] = 256;
    inner.add[0] = 100;
    outer.mul[0] = 128;
    outer.add[0] = 10;
    // The inner transform acts first, so its offset is scaled by the outer multiplier before the
    // outer offset is added.
    const CXR_ZColorTransform r = inner.ComposedWith(outer);
    EXPECT_EQ(128, r.mul[0]);
    EXPECT_EQ(60, r.add[0]); // (128 * 100 >> 8) + 10
    EXPECT_EQ(187, r.Apply(0, 255)); // (255 * 128 >> 8) + 60
    CXR_ZColorTransform bright;
    bright.add[1] = 300;
    // Adding 300 goes past the top of a channel, and the result stops at 255 instead of wrapping
    // round.
    EXPECT_EQ(255, bright.Apply(1, 200));
}

TEST(Placement, DisablingAParentClearsItsDescendantsEffectiveStateOnly)
{
    MovieWriter w(1280, 720, 30.0f);
    w.DefineShape(1, 0, 0, 10, 10, 0xFFFFFFFFu);
    // Character 2 is a sprite holding the shape, which gives a parent and child once it is placed
    // on the stage.
    w.BeginSprite(2);
    w.PlaceObject(1, 1, MovieWriter::Matrix());
    w.ShowFrame();
    w.ShowFrame();
    w.EndSprite();
    w.PlaceObject(2, 1, MovieWriter::Matrix());
    w.ShowFrame();
    CXR_ZPlayer player;
    CXR_ZFlashFile* movie = Open(player, w.Finish(false));
    ASSERT_NE(nullptr, movie);
    movie->GetParser()->Parse(nullptr);
    CXR_ZPlacedObj* sprite = AtDepth(movie, 1);
    ASSERT_NE(nullptr, sprite);
    // The parse of the stage's first frame has already placed the sprite's own first frame, so the
    // child exists without a further step.
    CXR_ZPlacedObj* child = sprite->GetFirstChild();
    ASSERT_NE(nullptr, child);
    sprite->SetEnabled(false);
    // The child's own flag is left alone and only the effective state follows the parent. Enabling
    // the parent again can therefore restore the child without having stored anything about it.
    EXPECT_TRUE(child->IsEnabled());
    EXPECT_FALSE(child->IsEffectivelyEnabled());
    sprite->SetEnabled(true);
    EXPECT_TRUE(child->IsEffectivelyEnabled());
}
