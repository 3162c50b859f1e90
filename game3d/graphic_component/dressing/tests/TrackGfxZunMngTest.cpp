// The track graphics entries: found by track id over the packages in order, counted and
// indexed across them, and dropped with their package.
#include "game3d/graphic_component/dressing/TrackGfxZunMng.h"

#include <gtest/gtest.h>

#include "libs/genericlib/Memory.h"

namespace {

CTrackGfxZun* Track(const char* id, const char* scene)
{
    auto* t = MemNew<CTrackGfxZun>();
    t->m_id = ZUN::CObjectId(id);
    t->m_szId = id;
    t->m_szSceneFile = scene;
    return t;
}

} // namespace

TEST(TrackGfxZunMng, TracksAreFoundByIdInPackageOrderAndGoWithTheirPackage)
{
    CTrackGfxZunMng tracks;
    const ZUN::CObjectId base("DEFAULT_CONTENT"), pack("ExtraTracks");
    tracks.AddTrack(base, Track("Forest", "Data\\Tracks\\Forest\\Forest.scn"));
    tracks.AddTrack(pack, Track("Coast", "Data\\Tracks\\Coast\\Coast.scn"));
    tracks.AddTrack(pack, Track("Forest", "Data\\Tracks\\Forest2\\Forest.scn"));
    tracks.AddTrack(base, Track("Desert", "Data\\Tracks\\Desert\\Desert.scn"));

    const CTrackGfxZun* forest = tracks.FindTrackGfx(ZUN::CObjectId("Forest"));
    ASSERT_NE(forest, nullptr);
    EXPECT_EQ(forest->m_szSceneFile, "Data\\Tracks\\Forest\\Forest.scn") << "the first package's entry";
    EXPECT_EQ(tracks.FindTrackGfx(ZUN::CObjectId("Moon")), nullptr);

    ASSERT_EQ(tracks.GetTrackCount(), 4u);
    const char* order[] = {"Forest", "Desert", "Coast", "Forest"};
    for (size_t i = 0; i < 4; ++i) {
        ASSERT_NE(tracks.GetTrackAt(i), nullptr);
        EXPECT_EQ(tracks.GetTrackAt(i)->m_szId, order[i]) << i;
    }
    EXPECT_EQ(tracks.GetTrackAt(4), nullptr);

    tracks.UnloadPackage(base);
    EXPECT_EQ(tracks.GetTrackCount(), 2u);
    forest = tracks.FindTrackGfx(ZUN::CObjectId("Forest"));
    ASSERT_NE(forest, nullptr);
    EXPECT_EQ(forest->m_szSceneFile, "Data\\Tracks\\Forest2\\Forest.scn");
    tracks.UnloadPackage(ZUN::CObjectId("Nothing"));
    EXPECT_EQ(tracks.GetTrackCount(), 2u);
}
