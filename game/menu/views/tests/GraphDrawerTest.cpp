// The wheel options page's response graph: its grid, the curve's arrays reused while the
// samples do not grow, the graph fitted to the object it is bound to, and what its draw
// hook hands the UI renderer.
#include "game/menu/views/GraphDrawer.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "libs/plixplayer/MovieWriter.h"
#include "libs/plixplayer/PlacedObj.h"
#include "libs/plixplayer/Player.h"
#include "libs/plixplayer/PluginView.h"
#include "libs/plixplayer/FlashFile.h"
#include "platform/render/Texture.h"
#include "ui/render/TextureEntry.h"
#include "ui/render/TextureManager.h"
#include "ui/render/tests/RecordedFrameSupport.h"

namespace {

// Checks the response graph first as plain vertex data, then bound to an object in a movie, then
// as recorded draw commands. The grid is there from construction, while the curve is built by
// Update from the samples set before it. Binding happens when the player's update places the
// object and the movie's view offers it to Attach; from then on the graph takes its scale, curve
// colour and marker sprite from that movie. Detach gives the sprite reference back.
TEST(GraphDrawer, TheGridHasItsLinesWithEveryFourthOneStronger)
{
    GraphDrawer graph("IMG_controller");
    const GraphDrawer::VertexSet& vertical = graph.GetVerticalGrid();
    const GraphDrawer::VertexSet& horizontal = graph.GetHorizontalGrid();
    ASSERT_EQ(vertical.count, 42u);
    ASSERT_EQ(horizontal.count, 26u);
    EXPECT_FLOAT_EQ(vertical.positions[0].x, -250.0f);
    EXPECT_FLOAT_EQ(vertical.positions[41].x, 250.0f);
    EXPECT_FLOAT_EQ(vertical.positions[41].y, 150.0f);
    EXPECT_FLOAT_EQ(horizontal.positions[25].y, 150.0f);
    EXPECT_EQ(vertical.colours[8], GraphDrawer::kMajorColour) << "line 4";
    EXPECT_EQ(vertical.colours[10], GraphDrawer::kMinorColour) << "line 5";
    EXPECT_EQ(horizontal.colours[24], GraphDrawer::kMajorColour) << "line 12";
}

TEST(GraphDrawer, TheCurvesArraysServeFewerSamplesAndAreMadeAgainOnlyForMore)
{
    GraphDrawer graph("IMG_controller");
    graph.Update(0.0f);
    EXPECT_EQ(graph.GetCurve().count, 0u) << "no samples: only the grid";
    // The room is judged by the curve before, not by the largest so far. 500 samples make the
    // arrays, 100 fit into them, and 200 are more than 100, so the arrays are made a second time
    // although 500 once fitted. One sample then reuses them.
    const struct {
        size_t samples;
        uint32_t allocations;
    } steps[] = {{500, 1}, {100, 1}, {200, 2}, {1, 2}};
    for (const auto& s : steps) {
        graph.SetSamples(std::vector<float>(s.samples, 0.25f));
        graph.Update(0.0f);
        EXPECT_EQ(graph.GetCurve().count, s.samples);
        EXPECT_EQ(graph.GetCurveAllocations(), s.allocations) << s.samples;
    }
    graph.SetSamples({0.0f, 1.0f});
    graph.Update(0.0f);
    // The curve starts at x -150, inside the grid's left edge at -250. Its y grows downwards, so
    // sample 0 gives 150 and sample 1 gives -150.
    EXPECT_FLOAT_EQ(graph.GetCurve().positions[0].x, -150.0f);
    EXPECT_FLOAT_EQ(graph.GetCurve().positions[0].y, 150.0f) << "0 at the bottom";
    EXPECT_FLOAT_EQ(graph.GetCurve().positions[1].y, -150.0f) << "1 at the top";
    // A graph bound to no movie uses its built-in curve colour.
    EXPECT_EQ(graph.GetCurve().colours[1], GraphDrawer::kCurveColour);
}

// A movie whose one object is 251 x 150: its view binds the graph.
struct GraphView : CXR_ZPluginView {
    explicit GraphView(CXR_ZFlashFile* movie) : CXR_ZPluginView(movie) {}
    bool OnObjectEvent(CXR_ZPlacedObj* object) override
    {
        // The graph is offered each object first; one that it takes is not passed on to the base
        // class.
        return graph.Attach(object) || CXR_ZPluginView::OnObjectEvent(object);
    }
    GraphDrawer graph{"IMG_controller"};
};

// The movie of that one 251 x 150 object, "IMG_controller".
std::vector<uint8_t> ControllerMovie()
{
    MovieWriter writer(1280, 720, 30.0f);
    // A height of 150 against the graph's 300 units gives a scale of 0.5. The width of 251 is also
    // expected to give exactly 0.5, where a plain 251 / 500 would give 0.502.
    writer.DefineShape(1, 0, 0, 251, 150, 0xFFFFFFFFu);
    MovieWriter::Place place;
    place.character = 1;
    place.name = "IMG_controller";
    writer.PlaceObject2(place);
    writer.ShowFrame();
    return writer.Finish(false);
}

// Opens the movie in the player with a graph view; the view (set once the movie is open)
// goes with the movie.
int32_t OpenGraph(CXR_ZPlayer& player, const std::vector<uint8_t>& bytes, GraphView*& view)
{
    // The callback writes through a reference to the caller's pointer, so that pointer must still
    // be alive when the callback runs.
    return player.OpenMovieImage("graph.mwf", bytes.data(), bytes.size(), false,
                                 [&view](CXR_ZFlashFile* movie, const char*) {
                                     view = new GraphView(movie);
                                     return view;
                                 });
}

TEST(GraphDrawer, AnObject251UnitsWideShowsTheGraphAtHalfScaleAcross)
{
    const std::vector<uint8_t> bytes = ControllerMovie();
    CXR_ZPlayer player;
    GraphView* view = nullptr;
    const int32_t key = OpenGraph(player, bytes, view);
    ASSERT_NE(key, 0);
    // At 30 frames a second a frame lasts about 0.033 s, so 0.04 s is enough for the first one, in
    // which the object is placed and bound.
    player.Update(0.04f);
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(view->graph.IsBound());
    EXPECT_EQ(view->graph.GetObject()->GetDrawInterface(), &view->graph.GetDraw()) << "the graph draws its object";
    view->graph.Update(0.0f);
    EXPECT_FLOAT_EQ(view->graph.GetScaleX(), 0.5f);
    EXPECT_FLOAT_EQ(view->graph.GetScaleY(), 0.5f);
    // (-250, -150) lands on the object's origin.
    const ZUN::GMatrix& m = view->graph.GetTransform();
    // The scale sits on the diagonal and the offset in row 3. At a scale of 0.5 the offsets must
    // be 125 across and 75 down, since -250 * 0.5 + 125 and -150 * 0.5 + 75 are both 0.
    EXPECT_FLOAT_EQ(-250.0f * m(0, 0) + m(3, 0), 0.0f);
    EXPECT_FLOAT_EQ(-150.0f * m(1, 1) + m(3, 1), 0.0f);
    // Bound in a player's movie, the curve takes the player's named colour.
    player.GetColorsDictionary().Set(ZUN::CObjectId("WHEEL_CURVE"), 0xFF205080u);
    // The named colour is set before this Update, the call that builds the curve's vertices and
    // their colours.
    view->graph.SetSamples({0.5f, 0.25f});
    view->graph.Update(0.0f);
    EXPECT_EQ(view->graph.GetCurve().colours[1], 0xFF205080u);
    // The view goes with the movie, so neither it nor its graph may be used after this.
    player.CloseMovie(key);
}

// Bound, the graph keeps its movie and takes one reference to the movie's "MapDot" sprite;
// leaving its object it gives back that reference alone, so a sprite the movie's other users
// hold (the track map's markers) stays loaded for them. Without the sprite nothing is taken.
TEST(GraphDrawer, TheBoundGraphHoldsItsMoviesMarkerSpriteAndGivesBackOnlyItsOwnReference)
{
    const std::vector<uint8_t> bytes = ControllerMovie();
    for (const bool withSprite : {true, false}) {
        SCOPED_TRACE(withSprite ? "the movie holds the sprite" : "no sprite");
        CXR_ZPlayer player;
        GraphView* view = nullptr;
        const int32_t key = OpenGraph(player, bytes, view);
        ASSERT_NE(key, 0);
        CXR_ZFlashFile* movie = player.FindMovie(key);
        ASSERT_NE(movie, nullptr);
        UI::TextureManager* textures = movie->GetTextureManager();
        ASSERT_NE(textures, nullptr);
        UI::TextureEntry* dot = nullptr;
        // The sprite must be in the movie's manager before the player's update below, because that
        // is when the graph binds and looks for it.
        if (withSprite) {
            auto* t = static_cast<ZUN::CTexture2D*>(ZUN::CTextureManager::Create(ZUN::kClassTexture2D));
            t->Create(8, 8, 1, ZUN::kFormatColor, 0, 0, ZUN::kUsageTexture, 0, 0);
            dot = textures->AddSprite(t, ZUN::CObjectId("MapDot"), {0.0f, 0.0f}, {1.0f, 1.0f}, false, false);
            // The test gives up its own texture reference once the sprite is added; the counts
            // checked below are those of the sprite entry.
            ZUN::ObjectRef::Release(t);
            ASSERT_NE(dot, nullptr);
            ASSERT_EQ(dot->GetReferenceCount(), 1) << "the track map's own reference";
        }
        player.Update(0.04f);
        ASSERT_NE(view, nullptr);
        ASSERT_TRUE(view->graph.IsBound());
        EXPECT_EQ(view->graph.GetDraw().GetHostMovie(), movie);
        // Without the sprite dot is still null, so this one check covers both passes.
        EXPECT_EQ(view->graph.GetDraw().GetMarkerSprite(), dot);
        if (withSprite) EXPECT_EQ(dot->GetReferenceCount(), 2);
        // The count goes from 2 back to 1, and both the movie and the sprite are forgotten.
        view->graph.Detach();
        EXPECT_EQ(view->graph.GetDraw().GetHostMovie(), nullptr);
        EXPECT_EQ(view->graph.GetDraw().GetMarkerSprite(), nullptr);
        if (withSprite) {
            UI::TextureEntry* still = nullptr;
            ASSERT_TRUE(textures->FindTexture(ZUN::CObjectId("MapDot"), &still)) << "kept for its other holder";
            EXPECT_EQ(still, dot);
            // The lookup just made adds no reference of its own, so 1 is the count of the other
            // holder alone.
            EXPECT_EQ(dot->GetReferenceCount(), 1);
        }
        player.CloseMovie(key);
    }
}

TEST(GraphDrawer, TheDrawGivesTheCurveAsALineStripThenBothGridsAsLineListsUnderTheGraphsTransform)
{
    UiRenderTest::RecordedFrame ring;
    ASSERT_TRUE(ring.ready);
    // Records one draw and returns the kind and vertex count of its commands in the order drawn.
    // Draw is expected to return false each time, even when it draws nothing, and each command
    // must carry the graph's own horizontal offset.
    auto frame = [&](const GraphDrawer& graph) {
        std::vector<std::pair<int32_t, uint32_t>> drawn;
        for (const UI::Renderer::Command& c :
             ring.Record([&](UI::MT_Renderer& r) { EXPECT_FALSE(graph.GetDraw().Draw(&r)); })) {
            drawn.emplace_back(c.kind, c.vertexCount);
            EXPECT_EQ(c.pTexture, nullptr) << "untextured";
            EXPECT_FLOAT_EQ(c.transform.m[3][0], graph.GetTransform().m[3][0]);
        }
        return drawn;
    };
    GraphDrawer graph("IMG_controller");
    // The grid's vertices exist from construction, yet nothing may be drawn until Update has run
    // once.
    EXPECT_TRUE(frame(graph).empty()) << "nothing before the first update";
    graph.Update(0.0f);
    using Drawn = std::vector<std::pair<int32_t, uint32_t>>;
    EXPECT_EQ(frame(graph), (Drawn{{UI::Renderer::kLineList, 42u}, {UI::Renderer::kLineList, 26u}}))
        << "no samples: the grid alone";
    graph.SetSamples(std::vector<float>(30, 0.5f));
    graph.Update(0.0f);
    // The strip has one vertex per sample, so 30 samples make 29 joined segments. The order
    // matters too: the curve comes first, then the vertical grid (42) and the horizontal one (26).
    EXPECT_EQ(frame(graph), (Drawn{{UI::Renderer::kLineStrip, 30u},
                                   {UI::Renderer::kLineList, 42u},
                                   {UI::Renderer::kLineList, 26u}}));
}

} // namespace
