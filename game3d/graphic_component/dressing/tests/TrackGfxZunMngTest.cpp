// The track graphics entries: found by track id over the packages in order, counted and
// indexed across them, and dropped with their package.
#include "game3d/graphic_component/dressing/TrackGfxZunMng.h"

#include <gtest/gtest.h>

TEST(TrackGfxZunMng, TracksAreFoundByIdInPackageOrderAndGoWithTheirPackage)
{
    CTrackGfxZunMng tracks;
    const ZUN::CObjectId base("DEFAULT_CONTENT"), pack("ExtraTracks");
    ASSERT_TRUE(tracks.AddTrack(base, "Forest", "Data\\Tracks\\Forest\\Forest.scn"));
    ASSERT_TRUE(tracks.AddTrack(pack, "Coast", "Data\\Tracks\\Coast\\Coast.scn"));
    ASSERT_TRUE(tracks.AddTrack(pack, "Forest", "Data\\Tracks\\Forest2\\Forest.scn"));
    ASSERT_TRUE(tracks.AddTrack(base, "Desert", "Data\\Tracks\\Desert\\Desert.scn"));

    const CTrackGfxZun* forest = tracks.FindTrackGfx(ZUN::CObjectId("Forest"));
    ASSERT_NE(forest, nullptr);
    EXPECT_EQ(forest->GetSceneFile(), "Data\\Tracks\\Forest\\Forest.scn") << "the first package's entry";
    EXPECT_EQ(tracks.FindTrackGfx(ZUN::CObjectId("Moon")), nullptr);
    EXPECT_EQ(tracks.FindTrackGfx(ZUN::CObjectId()), nullptr);

    ASSERT_EQ(tracks.GetTrackCount(), 4u);
    const char* order[] = {"Forest", "Desert", "Coast", "Forest"};
    for (size_t i = 0; i < 4; ++i) {
        ASSERT_NE(tracks.GetTrackAt(i), nullptr);
        EXPECT_EQ(tracks.GetTrackAt(i)->GetIdText(), order[i]) << i;
    }
    EXPECT_EQ(tracks.GetTrackAt(4), nullptr);

    tracks.UnloadPackage(base);
    EXPECT_EQ(tracks.GetTrackCount(), 2u);
    forest = tracks.FindTrackGfx(ZUN::CObjectId("Forest"));
    ASSERT_NE(forest, nullptr);
    EXPECT_EQ(forest->GetSceneFile(), "Data\\Tracks\\Forest2\\Forest.scn");
    tracks.UnloadPackage(ZUN::CObjectId("Nothing"));
    EXPECT_EQ(tracks.GetTrackCount(), 2u);
}
