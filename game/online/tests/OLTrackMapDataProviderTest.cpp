// The online track map marks every online participant after the first where the race's
// records put him; without a race it marks nobody.
#include "game/online/race/OLTrackMapDataProvider.h"

#include <gtest/gtest.h>

#include "OnlineRaceRecords.h"

namespace OnlineRecordsTest {

// The comparison with zero is exact, with no tolerance, so a position that is merely close to the
// origin does not pass.
bool IsZero(const ZUN::GVector3& v) { return v.x == 0.0f && v.y == 0.0f && v.z == 0.0f; }

TEST(OLTrackMap, WithoutARaceThereAreNoMarkersAndEveryPlaceIsTheOrigin)
{
    // A race still set by an earlier test would make every check below meaningless, so the test
    // stops here instead of going on.
    ASSERT_EQ(CurrentRace.Get(), nullptr);
    OLTrackMapDataProvider map;
    ZUN::GVector3 v{1.0f, 1.0f, 1.0f};
    EXPECT_EQ(map.GetOpponentCount(), 0);
    EXPECT_TRUE(IsZero(map.GetOpponentPosition(v, 0)));
    // Ones are put back before each call, so a call that left the vector untouched would fail the
    // check instead of passing on the zeros of the call before.
    v = ZUN::GVector3{1.0f, 1.0f, 1.0f};
    EXPECT_TRUE(IsZero(map.GetPlayerPosition(v)));
    v = ZUN::GVector3{1.0f, 1.0f, 1.0f};
    EXPECT_TRUE(IsZero(map.GetPlayerDirection(v)));
}

TEST(OLTrackMap, MarkerIStandsWhereTheParticipantAfterItIs)
{
    // Three records give two markers: marker 0 reads record 1 and marker 1 reads record 2. Record
    // 0 gets a place of its own, so an index off by one shows.
    OnlineField field(3, 0);
    field.Record(0).position = ZUN::GVector3{1.0f, 0.0f, 1.0f};
    field.Record(1).position = ZUN::GVector3{10.0f, 1.0f, -4.0f};
    field.Record(2).position = ZUN::GVector3{-7.0f, 2.0f, 30.0f};
    OLTrackMapDataProvider map;
    ASSERT_EQ(map.GetOpponentCount(), 2);
    ZUN::GVector3 v;
    map.GetOpponentPosition(v, 0);
    EXPECT_EQ(v.x, 10.0f);
    EXPECT_EQ(v.z, -4.0f);
    ZUN::GVector3& same = map.GetOpponentPosition(v, 1);
    EXPECT_EQ(&same, &v) << "the answer is the vector given";
    EXPECT_EQ(v.x, -7.0f);
    EXPECT_EQ(v.y, 2.0f);
    // With two markers, 2 is the first index past the end and -1 lies below the start.
    for (int outside : {2, -1}) {
        v = ZUN::GVector3{5.0f, 5.0f, 5.0f};
        EXPECT_TRUE(IsZero(map.GetOpponentPosition(v, outside))) << outside;
    }
    // The same map object is asked again, so the count has to follow the records as they are now:
    // 1 - 1 = 0.
    field.race.records.resize(1);
    EXPECT_EQ(map.GetOpponentCount(), 0) << "alone: no markers";
}

} // namespace OnlineRecordsTest
