// The split-time strip's stage provider over a car on a stage with split markers and the
// ghost register: bars, sectors and their bounds, colours.
#include <gtest/gtest.h>

#include "HudRaceSupport.h"
#include "game/overprints/DefaultSplitTimeBarDataProvider.h"
#include "game/phantom/PhantomObject.h"
#include "game/phantom/PhantomsRegister.h"

namespace {

TEST(DefaultSplitTimeBarDataProvider, SectorsEndAtTheSplitMarkersAndAMissingMarkerCountsZero)
{
    HudTest::HudRace race(1);
    // Sectors change every 250 m along a 1000 m line (samples 2 m apart).
    RaceTest::DrawStage(race.rig.play->EditTrackSpline(0), 1000.0f, [](int i) { return uint8_t(i * 2 / 250); });
    race.rig.play->UpdateSplineRecords();
    race.rig.Place(0, {0.0f, 0.0f, 10.0f});
    race.rig.play->StartRace();
    DefaultSplitTimeBarDataProvider provider;
    const float markers[2] = {600.0f, 400.0f}; // track distances; each counts 100 m short
    provider.SetSplitMarkers(markers, 2);
    const struct {
        float z;
        int sector;
        float start, end;
    } cases[] = {{300.0f, 1, 500.0f, 300.0f}, {600.0f, 2, 300.0f, 0.0f}};
    for (const auto& c : cases) {
        for (float z = 10.0f; z <= c.z; z += 1.0f) {
            race.rig.Place(0, {0.0f, 0.0f, z});
            race.rig.Step();
        }
        EXPECT_EQ(provider.GetSector(0), c.sector) << c.z;
        EXPECT_FLOAT_EQ(provider.GetSectorStart(0), c.start) << c.z;
        EXPECT_FLOAT_EQ(provider.GetSectorEnd(0), c.end) << c.z;
        EXPECT_FLOAT_EQ(provider.GetProgress(0), provider.GetDistance(0) - c.end);
    }
}

TEST(DefaultSplitTimeBarDataProvider, GhostBarsAreTheActiveGhostsInRegisterOrder)
{
    HudTest::HudRace race(1);
    PhantomsRegister ghosts;
    PhantomObject a, b, c;
    a.SetActive(true);
    a.SetColour(0xFF0000AAu);
    b.SetActive(false);
    c.SetActive(true);
    c.SetColour(0xFF0000CCu);
    for (PhantomObject* g : {&a, &b, &c}) ghosts.Add(g);
    EXPECT_FALSE(ghosts.Add(&a)) << "each ghost once";
    PhantomsRegister::SetCurrent(&ghosts);
    DefaultSplitTimeBarDataProvider provider;
    EXPECT_EQ(provider.GetBarCount(), 3);
    EXPECT_TRUE(provider.IsBarActive(0));
    EXPECT_TRUE(provider.IsBarActive(2));
    EXPECT_FALSE(provider.IsBarActive(3));
    uint32_t colour = 0;
    ASSERT_TRUE(provider.GetColour(2, colour));
    EXPECT_EQ(colour, 0xFF0000CCu) << "the second active ghost is the third in the register";
    EXPECT_FALSE(provider.GetColour(3, colour));
    PhantomsRegister::SetCurrent(nullptr);
    EXPECT_EQ(provider.GetBarCount(), 1);
}

} // namespace
