// The track map's window over the stage's map picture: how it turns with the player's
// heading, where it places the other cars' markers (and which it leaves out), the shape of
// a marker at uneven zooms, a layout that holds over a second attachment, a provider
// that names more cars than the map has slots, and what its draw hook hands the UI renderer.
#include "game/overprints/ZOGOTrackMap.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "libs/plixplayer/Rect.h"
#include "platform/engine/Log.h"
#include "ui/render/TextureEntry.h"
#include "ui/render/tests/RecordedFrameSupport.h"
#include "ui/render/tests/UiTextureTestSupport.h"

namespace {

// The player at a fixed place and heading, the others where the test puts them.
struct FixedCars : CXR_ZOGOTrackMap::IDataProvider {
    ZUN::GVector3& GetPlayerPosition(ZUN::GVector3& out) override { return out = player; }
    ZUN::GVector3& GetPlayerDirection(ZUN::GVector3& out) override { return out = heading; }
    int GetOpponentCount() override { return count; }
    ZUN::GVector3& GetOpponentPosition(ZUN::GVector3& out, int i) override
    {
        return out = i < int(others.size()) ? others[size_t(i)] : ZUN::GVector3{};
    }
    ZUN::GVector3 player{510.0f, 0.0f, 255.0f};
    ZUN::GVector3 heading{0.0f, 0.0f, -1.0f};
    std::vector<ZUN::GVector3> others;
    int count = 0;
};

// A 100 x 60 window at (10, 20), identity map description (one world unit a map unit).
struct LaidOutMap {
    LaidOutMap()
    {
        map.SetTrack(nullptr, 0xFF00FF00u);
        map.SetDataProvider(&cars);
        const CXR_ZRect bounds{10.0f, 20.0f, 110.0f, 80.0f};
        map.Update(&bounds);
    }
    FixedCars cars;
    CXR_ZOGOTrackMap map;
};

TEST(TrackMap, AHeadingDownTheMapsAxisLeavesTheWindowUnturnedAndScaledByTheZoom)
{
    LaidOutMap m;
    m.map.SetScale(2.0f, 0.5f);
    m.map.Update(nullptr);
    EXPECT_FLOAT_EQ(m.map.GetInverseScale(), 1.0f);
    EXPECT_FLOAT_EQ(m.map.GetHeadingCos(), 1.0f);
    EXPECT_FLOAT_EQ(m.map.GetHeadingSin(), 0.0f);
    // The car's map coordinate, then half the window over 255 x zoom each way.
    const float gx = 510.0f / 255.0f, gy = 255.0f / 255.0f;
    const ZUN::GVector2& bottomRight = m.map.GetStripTexCoord(4);
    EXPECT_FLOAT_EQ(bottomRight.x, gx + 50.0f / (255.0f * 2.0f));
    EXPECT_FLOAT_EQ(bottomRight.y, gy + 30.0f / (255.0f * 0.5f));
    const ZUN::GVector2& innerTopLeft = m.map.GetStripTexCoord(7);
    EXPECT_FLOAT_EQ(innerTopLeft.x, gx - 30.0f / (255.0f * 2.0f));
    EXPECT_FLOAT_EQ(innerTopLeft.y, gy - 10.0f / (255.0f * 0.5f));
    EXPECT_EQ(m.map.GetStripTexCoord(8).x, m.map.GetStripTexCoord(0).x) << "the strips close on their first vertex";

    // Turned a quarter, the window's right points down the map.
    m.cars.heading = ZUN::GVector3{1.0f, 0.0f, 0.0f};
    m.map.Update(nullptr);
    EXPECT_NEAR(m.map.GetHeadingCos(), 0.0f, 1e-6f);
    EXPECT_FLOAT_EQ(m.map.GetHeadingSin(), 1.0f);
    // Standing still: the map keeps its last turn.
    m.map.SetRotating(false);
    const ZUN::GVector2 kept = m.map.GetStripTexCoord(4);
    m.cars.heading = ZUN::GVector3{0.0f, 0.0f, -1.0f};
    m.map.Update(nullptr);
    EXPECT_EQ(m.map.GetStripTexCoord(4).x, kept.x);
    EXPECT_EQ(m.map.GetStripTexCoord(4).y, kept.y);
}

// A car pointing (almost) straight up or down has no heading on the ground to speak of: its
// direction is taken as it comes, not stretched to a unit length across the map. Just above
// the bound the same direction is flattened and turns the window by what is left of it.
TEST(TrackMap, AnAlmostUprightHeadingIsTakenAsItComesAndALongerOneIsFlattened)
{
    const struct {
        ZUN::GVector3 heading;
        float cos;
        float sin;
    } cases[] = {
        {{0.0f, 1.0f, -0.0005f}, 0.0005f, 1.0f},    // 2.5e-7 on the ground: as it comes
        {{0.0f, -1.0f, -0.0005f}, 0.0005f, 1.0f},   // pointing down likewise
        {{0.0f, 1.0f, -0.002f}, 1.0f, 0.0f},        // 4e-6: flattened, straight down the map
        {{-0.002f, 1.0f, 0.0f}, 0.0f, -1.0f},       // flattened across, turned the other way
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.heading.x << " " << c.heading.y << " " << c.heading.z);
        LaidOutMap m;
        m.cars.heading = c.heading;
        m.map.Update(nullptr);
        EXPECT_NEAR(m.map.GetHeadingCos(), c.cos, 1e-5f);
        EXPECT_NEAR(m.map.GetHeadingSin(), c.sin, 1e-5f);
    }
}

TEST(TrackMap, TheFrameFadesOutOverItsBorder)
{
    LaidOutMap m;
    EXPECT_FLOAT_EQ(m.map.GetWindowWidth(), 100.0f);
    EXPECT_FLOAT_EQ(m.map.GetWindowHeight(), 60.0f);
    const struct {
        int vertex;
        float x, y;
        uint32_t colour;
    } cases[] = {{0, 0, 0, CXR_ZOGOTrackMap::kOuterColour},   {1, 80, 20, CXR_ZOGOTrackMap::kInnerColour},
                 {4, 100, 60, CXR_ZOGOTrackMap::kOuterColour}, {5, 20, 40, CXR_ZOGOTrackMap::kInnerColour},
                 {10, 20, 20, CXR_ZOGOTrackMap::kInnerColour}, {12, 20, 40, CXR_ZOGOTrackMap::kInnerColour}};
    for (const auto& c : cases) {
        EXPECT_FLOAT_EQ(m.map.GetStripPosition(c.vertex).x, c.x) << c.vertex;
        EXPECT_FLOAT_EQ(m.map.GetStripPosition(c.vertex).y, c.y) << c.vertex;
        EXPECT_EQ(m.map.GetStripColour(c.vertex), c.colour) << c.vertex;
    }
}

TEST(TrackMap, AnOtherCarExactlyHalfTheWindowAsideIsMarkedOneUnitFurtherIsNot)
{
    LaidOutMap m;
    const ZUN::GVector3 p = m.cars.player;
    m.cars.others = {{p.x + 50.0f, 0.0f, p.z}, {p.x + 51.0f, 0.0f, p.z}, {p.x, 0.0f, p.z - 30.0f}, {p.x, 0.0f, p.z + 31.0f}};
    m.cars.count = 4;
    m.map.Update(nullptr);
    EXPECT_TRUE(m.map.IsMarkerShown(0));
    EXPECT_FALSE(m.map.IsMarkerShown(1));
    EXPECT_TRUE(m.map.IsMarkerShown(2));
    EXPECT_FALSE(m.map.IsMarkerShown(3));
    // At the window's centre (origin + half the window) plus the car's offset.
    EXPECT_FLOAT_EQ(m.map.GetMarker(0)[0].x, 10.0f + 50.0f + 50.0f - 4.0f);
    EXPECT_FLOAT_EQ(m.map.GetMarker(0)[0].y, 20.0f + 30.0f - 4.0f);
    EXPECT_TRUE(m.map.IsPlayerMarkerShown());
    EXPECT_FLOAT_EQ(m.map.GetPlayerMarker()[3].x, 60.0f + 4.0f);
    EXPECT_EQ(m.map.GetPlayerMarkerColour(), 0xFF00FF00u);
    EXPECT_EQ(m.map.GetMarkerColour(), 0xFFFFFFFFu);

    // Offline nobody else: every slot is cleared again.
    m.cars.count = 0;
    m.map.Update(nullptr);
    for (int i = 0; i < CXR_ZOGOTrackMap::kMarkerSlots; ++i) EXPECT_FALSE(m.map.IsMarkerShown(i)) << i;
    // A lost signal hides the player too.
    m.map.SetMarkersShown(false);
    m.map.Update(nullptr);
    EXPECT_FALSE(m.map.IsPlayerMarkerShown());
}

TEST(TrackMap, AtUnevenZoomsAMarkerIsEightTimesEachZoomAcrossAndDown)
{
    LaidOutMap m;
    m.map.SetScale(3.0f, 0.5f);
    m.map.Update(nullptr);
    const CXR_ZOGOTrackMap::Quad& q = m.map.GetPlayerMarker();
    EXPECT_FLOAT_EQ(q[2].x - q[0].x, 24.0f);
    EXPECT_FLOAT_EQ(q[1].y - q[0].y, 4.0f);
    EXPECT_FLOAT_EQ(q[3].x - q[1].x, 24.0f);
}

TEST(TrackMap, ASecondAttachmentKeepsTheLayoutAndTurnsTheHeadingBackUp)
{
    LaidOutMap m;
    ASSERT_TRUE(m.map.IsLaidOut());
    m.cars.heading = ZUN::GVector3{1.0f, 0.0f, 0.0f};
    m.map.Update(nullptr);
    EXPECT_FLOAT_EQ(m.map.GetHeading().x, 1.0f);
    m.map.OnAttached();
    EXPECT_FLOAT_EQ(m.map.GetHeading().x, 0.0f);
    EXPECT_FLOAT_EQ(m.map.GetHeading().y, 1.0f);
    const CXR_ZRect other{0.0f, 0.0f, 400.0f, 400.0f};
    m.map.Update(&other);
    EXPECT_FLOAT_EQ(m.map.GetWindowWidth(), 100.0f) << "laid out once";

    // Before any bounds the map waits; the extensions then grow the clip's bounds.
    CXR_ZOGOTrackMap fresh;
    fresh.Update(nullptr);
    EXPECT_FALSE(fresh.IsLaidOut());
    fresh.SetExtensions(0.0f, 0.5f);
    const CXR_ZRect clip{0.0f, 0.0f, 200.0f, 100.0f};
    fresh.Update(&clip);
    EXPECT_FLOAT_EQ(fresh.GetWindowWidth(), 200.0f);
    EXPECT_FLOAT_EQ(fresh.GetWindowHeight(), 150.0f);
}

std::vector<std::string> g_reports;

TEST(TrackMap, AProviderNamingMoreCarsThanTheSlotsIsCutToTheSlotsAndReportedOnce)
{
    LaidOutMap m;
    m.cars.others.assign(40, m.cars.player);
    m.cars.count = 40;
    g_reports.clear();
    const ZUN::AssertHookFn before =
        ZUN::SetAssertHook([](const char* where, const char*) { g_reports.push_back(where ? where : ""); });
    m.map.Update(nullptr);
    m.map.Update(nullptr);
    ZUN::SetAssertHook(before);
    for (int i = 0; i < CXR_ZOGOTrackMap::kMarkerSlots; ++i) EXPECT_TRUE(m.map.IsMarkerShown(i)) << i;
    EXPECT_EQ(m.map.GetCutCount(), 2u);
    EXPECT_EQ(g_reports, std::vector<std::string>{"CXR_ZOGOTrackMap::Update"});
}

using UiRenderTest::RecordedFrame;

// The stage's map set: its picture (named after the set) and the marker dot on one sheet.
struct StageMapSet {
    explicit StageMapSet(bool withDot) : root(withDot ? "trackmapdraw_dot" : "trackmapdraw_nodot")
    {
        std::string lib = std::string("TXT1\nNumTex\n1\nNumSpr\n") + (withDot ? "2" : "1") +
                          "\nszSprite Stage\niTexNr 0\naiX 0 64\naiY 0 64\nbRot 0\nbSkinned 0\nEndStruct\n";
        if (withDot) lib += "szSprite MapDot\niTexNr 0\naiX 64 72\naiY 0 8\nbRot 0\nbSkinned 0\nEndStruct\n";
        root.Write("GfxPak/Maps/Stage.lib", lib);
        root.WriteTexture("GfxPak/Maps/Stage/Stage00.dds", 128, 64);
    }
    UiTextureTest::DataRoot root;
    UI::TextureManager textures{nullptr, "TrackMap", nullptr};
};

TEST(TrackMapDraw, TheFrameTheCentreThenEachShownMarkerAreDrawnWithTheSetsSprites)
{
    StageMapSet set(true);
    FixedCars cars;
    CXR_ZOGOTrackMap map;
    map.LoadMapTexture(&set.textures, "Maps\\Stage.lib");
    ASSERT_NE(map.GetDraw().GetMapSprite(), nullptr) << set.textures.GetLastError();
    ASSERT_NE(map.GetDraw().GetMarkerSprite(), nullptr);
    map.SetTrack(nullptr, 0xFF00FF00u);
    map.SetDataProvider(&cars);
    // One car inside the window, one outside.
    cars.others = {{cars.player.x + 10.0f, 0.0f, cars.player.z}, {cars.player.x + 500.0f, 0.0f, cars.player.z}};
    cars.count = 2;
    const CXR_ZRect bounds{10.0f, 20.0f, 110.0f, 80.0f};
    map.Update(&bounds);
    // The dot's corners: x 64..72 of 128, y 0..8 of 64, in a strip's order.
    const CXR_ZOGOTrackMap::Quad& uv = map.GetMarkerTexCoords();
    EXPECT_FLOAT_EQ(uv[0].x, 0.5f);
    EXPECT_FLOAT_EQ(uv[1].y, 0.125f);
    EXPECT_FLOAT_EQ(uv[2].x, 72.0f / 128.0f);
    EXPECT_FLOAT_EQ(uv[3].y, 0.125f);

    RecordedFrame frame;
    ASSERT_TRUE(frame.ready);
    ZUN::GMatrix world;
    world.SetIdentity();
    world.SetTranslation(ZUN::GVector3{300.0f, 200.0f, 0.0f});
    const auto commands =
        frame.Record([&](UI::MT_Renderer& ring) { EXPECT_FALSE(map.GetDraw().Draw(&ring, world)); });
    ASSERT_EQ(commands.size(), 4u) << "frame, centre, the car inside, the player";
    const struct {
        uint32_t vertices;
        const UI::TextureEntry* sprite;
    } expected[] = {{10, map.GetDraw().GetMapSprite()},
                    {4, map.GetDraw().GetMapSprite()},
                    {4, map.GetDraw().GetMarkerSprite()},
                    {4, map.GetDraw().GetMarkerSprite()}};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(commands[i].kind, UI::Renderer::kTriangleStrip) << i;
        EXPECT_EQ(commands[i].vertexCount, expected[i].vertices) << i;
        EXPECT_EQ(commands[i].pTexture, expected[i].sprite->GetTexture()) << i;
        EXPECT_FLOAT_EQ(commands[i].transform.m[3][0], 300.0f) << "under the clip's world matrix " << i;
    }
    // The frame strip as laid out: its outer corners transparent, the centre strip opaque.
    EXPECT_FLOAT_EQ(RecordedFrame::Position(commands[0], 4).x, 100.0f);
    EXPECT_EQ(RecordedFrame::Colour(commands[0], 4), CXR_ZOGOTrackMap::kOuterColour);
    EXPECT_FLOAT_EQ(RecordedFrame::Position(commands[1], 1).x, 20.0f) << "the centre's second vertex, inner top-left";
    EXPECT_EQ(RecordedFrame::Colour(commands[1], 1), CXR_ZOGOTrackMap::kInnerColour);
    // The other car's marker where the update put it, white; the player's in his colour.
    EXPECT_FLOAT_EQ(RecordedFrame::Position(commands[2], 0).x, map.GetMarker(0)[0].x);
    EXPECT_EQ(RecordedFrame::Colour(commands[2], 0), 0xFFFFFFFFu);
    EXPECT_FLOAT_EQ(RecordedFrame::Position(commands[3], 3).y, map.GetPlayerMarker()[3].y);
    EXPECT_EQ(RecordedFrame::Colour(commands[3], 0), 0xFF00FF00u);
    map.ReleaseMapTexture();
    EXPECT_FALSE(set.textures.IsSetLoaded(ZUN::CObjectId("Maps\\Stage.lib")));
}

TEST(TrackMapDraw, WithoutTheDotOnlyTheMapIsDrawnAndWithoutAPictureNothing)
{
    StageMapSet set(false);
    FixedCars cars;
    const CXR_ZRect bounds{0.0f, 0.0f, 100.0f, 60.0f};
    {
        CXR_ZOGOTrackMap map;
        map.LoadMapTexture(&set.textures, "Maps\\Stage.lib");
        map.SetTrack(nullptr, 0xFF00FF00u);
        map.SetDataProvider(&cars);
        map.Update(&bounds);
        ASSERT_TRUE(map.IsPlayerMarkerShown());
        EXPECT_FLOAT_EQ(map.GetMarkerTexCoords()[3].x, 0.0f) << "no dot, no marker coordinates";
        RecordedFrame frame;
        ASSERT_TRUE(frame.ready);
        const auto commands =
            frame.Record([&](UI::MT_Renderer& ring) { map.GetDraw().Draw(&ring, ZUN::GMatrix::IDENTITY); });
        ASSERT_EQ(commands.size(), 2u) << "the two strips, no marker";
        EXPECT_EQ(commands[0].vertexCount, 10u);
        map.ReleaseMapTexture();
    }
    // A set whose base name names no sprite, and a map never given its track: nothing drawn.
    const struct {
        const char* set;
        bool track;
    } cases[] = {{"Maps\\Other.lib", true}, {"Maps\\Stage.lib", false}, {"", true}};
    for (const auto& c : cases) {
        CXR_ZOGOTrackMap map;
        map.LoadMapTexture(&set.textures, c.set);
        if (c.track) map.SetTrack(nullptr, 0xFF00FF00u);
        map.SetDataProvider(&cars);
        map.Update(&bounds);
        RecordedFrame frame;
        ASSERT_TRUE(frame.ready);
        EXPECT_TRUE(frame.Record([&](UI::MT_Renderer& ring) { map.GetDraw().Draw(&ring, ZUN::GMatrix::IDENTITY); })
                        .empty())
            << c.set << " " << c.track;
        map.ReleaseMapTexture();
    }
}

// The map binds to its clip under the host's name and installs its draw hook there.
TEST(TrackMapDraw, TheMapsBindingCarriesTheDrawHookAndItsAttachmentTurnsTheHeadingUp)
{
    FixedCars cars;
    cars.heading = ZUN::GVector3{1.0f, 0.0f, 0.0f};
    CXR_ZOGOTrackMap map("Mov_Map");
    map.SetTrack(nullptr, 0xFF00FF00u);
    map.SetDataProvider(&cars);
    map.Update(nullptr);
    ASSERT_FLOAT_EQ(map.GetHeading().x, 1.0f);
    EXPECT_EQ(map.GetBinding().GetDrawInterface(), &map.GetDraw());
    map.GetBinding().OnAttached();
    EXPECT_FLOAT_EQ(map.GetHeading().x, 0.0f);
    EXPECT_FLOAT_EQ(map.GetHeading().y, 1.0f);
}

} // namespace
