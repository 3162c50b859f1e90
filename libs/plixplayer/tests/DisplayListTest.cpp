/*
 * Builds small movies in memory tag by tag, opens them in a player and checks how the display list
 * arranges, finds and draws what they place. The first two tests read the list itself: its
 * alignment, its root matrix and its look-ups by name. The last two run Update and then Draw, and
 * compare the calls the player's renderer recorded. In each test the tags are written in playing
 * order, and Finish hands over the bytes that Open reads.
 */
#include "libs/plixplayer/ZBinParser.h"
#include "libs/plixplayer/tests/MovieTestSupport.h"

using namespace MovieTest;

TEST(DisplayList, AStageWiderThanTheScreenIsCentred)
{
    // 1400 is 120 wider than the 1280 screen, so half of that, 60, hangs over on the left and the
    // offset is -60. A narrower stage is not moved: 640 gives 0, not +320.
    for (const auto& [width, offset] : {std::pair{1280, 0.0f}, std::pair{1400, -60.0f}, std::pair{640, 0.0f}}) {
        MovieWriter w(width, 720, 30.0f);
        w.ShowFrame();
        CXR_ZPlayer player;
        CXR_ZFlashFile* movie = Open(player, w.Finish(false));
        ASSERT_NE(nullptr, movie);
        EXPECT_FLOAT_EQ(offset, movie->GetDisplayList()->GetAlignmentX()) << width;
        EXPECT_FLOAT_EQ(offset, movie->GetDisplayList()->GetRootMatrix().m[3][0]) << width;
    }
}

TEST(DisplayList, FindsTopLevelObjectsBeforeChildrenAndRootIsTheStage)
{
    MovieWriter w(1280, 720, 30.0f);
    w.DefineShape(1, 0, 0, 10, 10, 0xFFFFFFFFu);
    w.BeginSprite(2);
    MovieWriter::Place inner;
    inner.character = 1;
    inner.name = "Item";
    // This "Item" belongs to sprite 2's own timeline, because it is written between BeginSprite
    // and EndSprite. The sprite sits at depth 1, below the other "Item", so a plain depth-first
    // search would meet this one first.
    w.PlaceObject2(inner);
    w.ShowFrame();
    w.EndSprite();
    MovieWriter::Place clip;
    clip.depth = 1;
    clip.character = 2;
    clip.name = "_root";
    w.PlaceObject2(clip);
    MovieWriter::Place top;
    top.depth = 2;
    top.character = 1;
    top.name = "Item";
    w.PlaceObject2(top);
    w.ShowFrame();
    CXR_ZPlayer player;
    CXR_ZFlashFile* movie = Open(player, w.Finish(false));
    ASSERT_NE(nullptr, movie);
    movie->GetParser()->Parse(nullptr);
    CXR_ZDisplayList* list = movie->GetDisplayList();
    EXPECT_EQ(AtDepth(movie, 2), list->FindPlacedByName("Item"));
    EXPECT_EQ(AtDepth(movie, 1)->GetFirstChild(), AtDepth(movie, 1)->FindByName("Item"));
    EXPECT_EQ(list, list->ResolveTarget("_root"));
    EXPECT_EQ(AtDepth(movie, 1), list->FindPlacedByName("_root")) << "found by name, but not as a target";
    EXPECT_EQ(nullptr, list->FindPlacedByName("item")) << "instance names match exactly";
}

TEST(DisplayList, AMaskClipsTheSiblingsBelowItsClipDepthAndASecondOneWaits)
{
    MovieWriter w(1280, 720, 30.0f);
    w.DefineShape(1, 0, 0, 10, 10, 0xFFFFFFFFu);
    auto place = [&](uint16_t depth, uint16_t clip) {
        MovieWriter::Place p;
        p.depth = depth;
        p.character = 1;
        p.hasClip = clip != 0;
        p.clipDepth = clip;
        w.PlaceObject2(p);
    };
    // Trace: depth 1 begins the mask, draws its shape into it and applies it (BcA). Depth 2 adds
    // nothing, depth 3 ends the mask and then draws (Ec), and depth 4 draws (c).
    place(1, 3); // mask of depths 2
    place(2, 4); // a second mask while the first is open: not drawn
    place(3, 0); // reaches the first mask's clip depth: it closes before
    place(4, 0);
    w.ShowFrame();
    CXR_ZPlayer player;
    CXR_ZFlashFile* movie = Open(player, w.Finish(false));
    ASSERT_NE(nullptr, movie);
    player.Update(0.0f);
    player.Draw(0.0f);
    std::string calls;
    for (const UI::MT_Renderer::Record& r : player.GetRenderer().GetRecords()) {
        switch (r.call) {
        case UI::MT_Renderer::kBeginMask: calls += "B"; break;
        case UI::MT_Renderer::kApplyMask: calls += "A"; break;
        case UI::MT_Renderer::kEndMask: calls += "E"; break;
        case UI::MT_Renderer::kCharacter: calls += "c"; break;
        // An unexpected renderer call shows up as a question mark and fails the comparison instead
        // of being dropped.
        default: calls += "?"; break;
        }
    }
    EXPECT_EQ("BcAEcc", calls);
}

TEST(DisplayList, HiddenObjectsStepButDoNotDrawAndABackgroundWithoutAlphaIsNotDrawn)
{
    MovieWriter w(1280, 720, 30.0f);
    w.SetBackground(0x10203000u); // alpha 0
    w.DefineShape(1, 0, 0, 10, 10, 0xFFFFFFFFu);
    MovieWriter::Place p;
    p.character = 1;
    // Only the name sets this shape apart from the unnamed ones that the mask test sees drawn.
    p.name = "H_Hidden";
    w.PlaceObject2(p);
    w.ShowFrame();
    w.SetBackground(0x102030FFu);
    w.ShowFrame();
    CXR_ZPlayer player;
    CXR_ZFlashFile* movie = Open(player, w.Finish(false));
    ASSERT_NE(nullptr, movie);
    player.Update(0.0f);
    player.Draw(0.0f);
    EXPECT_TRUE(player.GetRenderer().GetRecords().empty());
    // One frame at 30 per second, plus a little so that rounding cannot leave the clock just short
    // of frame two.
    player.Update(1.0f / 30.0f + 1e-4f);
    player.Draw(0.0f);
    // The one record is the new background; the hidden shape still adds none.
    ASSERT_EQ(1u, player.GetRenderer().GetRecords().size());
    EXPECT_EQ(UI::MT_Renderer::kQuad, player.GetRenderer().GetRecords()[0].call);
    EXPECT_EQ(0xFF102030u, player.GetRenderer().GetRecords()[0].colour);
}
