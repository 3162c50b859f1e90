// The player's tyre marks: skid marks while a wheel slips on a "Skid" material, furrows in
// "Furrow" ground, closed transparently on a change of ground, invisible across jumps.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "game3d/graphic_component/vehicle/FurrowDefinitions.h"
#include "game3d/graphic_component/vehicle/VehicleParticleSet.h"
#include "libs/genericlib/Memory.h"
#include "libs/genericlib/ObjectId.h"
#include "libs/xmllib/XmlMng.h"

using Set = VehicleParticleSet;

namespace {

const uint64_t kTarmac = ZUN::Hash64("TARMAC");
const uint64_t kGravel = ZUN::Hash64("GRAVEL");
const uint64_t kGrass = ZUN::Hash64("GRASS");

// Switches the shared XML manager to parsing XML for this one load and then restores its options,
// so that other tests find them unchanged. The load is checked with EXPECT, which does not return
// early, so the restore is reached even when it fails.
std::vector<FurrowEntry> SampleEntries()
{
    const uint32_t options = GetXmlManager()->GetOptions();
    GetXmlManager()->SetOptions(CXR_AbsXmlMng::kOptionParseXml);
    std::vector<FurrowEntry> entries;
    std::string reason;
    const std::string path = std::string(QEL_SAMPLE_FILES) + "/Data/Furrows.xml";
    EXPECT_TRUE(LoadFurrowEntries(path.c_str(), {kGrass, kGravel, kTarmac}, &entries, &reason)) << reason;
    GetXmlManager()->SetOptions(options);
    return entries;
}

// The player's car on one material, wheel 0 at x along the track, sliding as asked.
struct MarkingCar {
    // The second argument marks the player's car; the opponent in a later test passes false and
    // makes no marks.
    MarkingCar() : set(4, true) { set.SetFurrowEntries(SampleEntries()); }
    // Gives all four wheels the same state, with the contact point at z on the ground and the
    // wheel position 0.3 above it. The speed stays at 10 whatever distance a test moves between
    // frames.
    Set::Frame At(float z, uint64_t material, float slip)
    {
        Set::Frame frame;
        frame.speed = 10.0f;
        frame.wheelCount = 4;
        for (auto& w : frame.wheels) {
            w.onGround = true;
            w.slip = slip;
            w.materialId = material;
            w.pos = ZUN::GVector3{0.0f, 0.3f, z};
            w.contactNoBump = ZUN::GVector3{0.0f, 0.0f, z};
        }
        return frame;
    }
    // Points into the set's own entries, so it shows the result of the latest Update. It is null
    // for a material without an entry, and Alpha may therefore be asked just for tarmac and
    // gravel.
    FurrowEntry* Entry(uint64_t id) { return FindFurrowEntry(set.GetFurrowEntries(), id); }
    // The alpha is the top byte of the colour. Corner 2 lies on the newest edge of the segment,
    // which is where fading and closing show.
    uint32_t Alpha(uint64_t id, int corner = 2) { return Entry(id)->segments[0].colours[corner] >> 24; }
    Set set;
};

} // namespace

TEST(TyreMarks, TheSampleFileGivesOneEntryPerMatchingMaterialSortedById)
{
    const std::vector<FurrowEntry> entries = SampleEntries();
    ASSERT_EQ(entries.size(), 2u) << "grass has no record";
    EXPECT_LT(entries[0].id, entries[1].id);
    std::vector<FurrowEntry> copy = entries;
    ASSERT_NE(FindFurrowEntry(copy, kTarmac), nullptr);
    EXPECT_EQ(FindFurrowEntry(copy, kTarmac)->kind, FurrowEntry::Kind::kSkid);
    EXPECT_EQ(FindFurrowEntry(copy, kGravel)->kind, FurrowEntry::Kind::kFurrow);
    EXPECT_STREQ(FindFurrowEntry(copy, kGravel)->record.DefaultTexture, "Textures\\Marks\\Furrow.dds");
    EXPECT_EQ(FindFurrowEntry(copy, kGrass), nullptr);
}

TEST(TyreMarks, AMissingFileGivesNoEntriesAndSaysWhy)
{
    // Starts with one entry, so that the empty result proves that a failed load clears what was
    // there.
    std::vector<FurrowEntry> entries(1);
    std::string reason;
    EXPECT_FALSE(LoadFurrowEntries("Data/NoSuchFurrows.xml", {kTarmac}, &entries, &reason));
    EXPECT_TRUE(entries.empty());
    EXPECT_NE(reason.find("NoSuchFurrows"), std::string::npos);
}

TEST(TyreMarks, ALaterRecordForAMaterialReplacesTheEarlierAndOtherTypesNeverMark)
{
    FurrowArray records;
    // The two TARMAC rows give one entry, with the kind of the last. "Mud" still gets an entry,
    // but of kind kNone, so its lookup succeeds and no mark follows.
    const char* rows[][2] = {{"TARMAC", "Skid"}, {"GRAVEL", "Mud"}, {"TARMAC", "Furrow"}};
    for (auto& row : rows) {
        auto* f = MemNew<Furrow>();
        std::snprintf(f->Key, sizeof f->Key, "%s", row[0]);
        std::snprintf(f->Type, sizeof f->Type, "%s", row[1]);
        records.Furrows.PushBack(f);
    }
    std::vector<FurrowEntry> entries;
    BuildFurrowEntries(records, {kTarmac, kGravel}, &entries);
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(FindFurrowEntry(entries, kTarmac)->kind, FurrowEntry::Kind::kFurrow);
    EXPECT_EQ(FindFurrowEntry(entries, kGravel)->kind, FurrowEntry::Kind::kNone);
}

TEST(TyreMarks, ASkidMarkFadesInOverItsFirstHalfSecond)
{
    MarkingCar car;
    // Slip 1 at speed 10 (threshold 0.567): start, then segments every 0.05 s at 0.25 m.
    float z = 0.0f;
    car.set.Update(0u, 0.05f, true, car.At(z, kTarmac, 1.0f));
    EXPECT_EQ(car.set.GetSkidMark(0).state, Set::kStarted);
    EXPECT_TRUE(car.Entry(kTarmac)->segments[0].updated);
    EXPECT_EQ(car.Alpha(kTarmac), 0u) << "the first edge is transparent";
    // Each step of 0.25 m is long enough for a new segment, so every frame writes one. Alpha grows
    // by 180 per second and is truncated: the second frame has age 0.1 and alpha 18, the fifth
    // 0.25 and 45.
    for (int frame = 1; frame <= 5; ++frame) {
        z += 0.25f;
        car.set.Update(0u, 0.05f, true, car.At(z, kTarmac, 1.0f));
        const float age = 0.05f * float(frame);
        EXPECT_EQ(car.Alpha(kTarmac), uint32_t(180.0f * age)) << age;
    }
    EXPECT_EQ(car.Alpha(kTarmac), 45u) << "capped at 45 at 0.25 s";
    EXPECT_EQ(car.set.GetSkidMark(0).state, Set::kLaying);
}

TEST(TyreMarks, SegmentsOnlyAfterMovingMoreThanTwentyCentimetres)
{
    MarkingCar car;
    float z = 0.0f;
    car.set.Update(0u, 0.05f, true, car.At(z, kTarmac, 1.0f));
    int written = 0;
    for (int frame = 0; frame < 10; ++frame) {
        // One step of 0.15 m is too short, two make 0.30 m and write a segment, and the distance
        // then counts from there. Ten frames therefore give five.
        z += 0.15f;
        car.set.Update(0u, 0.05f, true, car.At(z, kTarmac, 1.0f));
        written += car.Entry(kTarmac)->segments[0].updated;
    }
    EXPECT_EQ(written, 5) << "every second frame";
}

TEST(TyreMarks, AJumpOfMoreThanFiveLeavesNoVisibleMark)
{
    MarkingCar car;
    float z = 0.0f;
    for (int frame = 0; frame < 15; ++frame, z += 0.5f) car.set.Update(0u, 0.05f, true, car.At(z, kTarmac, 1.0f));
    EXPECT_GT(car.Alpha(kTarmac), 0u);
    // The loop leaves z at 7.5, one step past the last frame at 7.0, so this frame is 6.5 further
    // on. A segment is still written, but transparent, so the gap does not show.
    car.set.Update(0u, 0.05f, true, car.At(z + 6.0f, kTarmac, 1.0f));
    EXPECT_TRUE(car.Entry(kTarmac)->segments[0].updated);
    EXPECT_EQ(car.Alpha(kTarmac), 0u);
}

TEST(TyreMarks, FromSkidToFurrowTheSkidClosesTransparentlyAndTheFurrowStartsTransparent)
{
    MarkingCar car;
    float z = 0.0f;
    for (int frame = 0; frame < 15; ++frame, z += 0.5f) car.set.Update(0u, 0.05f, true, car.At(z, kTarmac, 1.0f));
    ASSERT_EQ(car.set.GetSkidMark(0).state, Set::kLaying);
    // A copy is needed, because the next Update overwrites this segment.
    const ZUN::GVector3 lastLeft = car.Entry(kTarmac)->segments[0].positions[2];
    // One frame on the new ground does both: it closes the skid mark and starts the furrow. The
    // closing edge lies a full unit past the last one although the car moved just 0.5.
    car.set.Update(0u, 0.05f, true, car.At(z, kGravel, 1.0f));
    const MarkSegment& closing = car.Entry(kTarmac)->segments[0];
    EXPECT_TRUE(closing.updated);
    EXPECT_EQ(closing.colours[2] >> 24, 0u);
    EXPECT_NEAR(closing.positions[2].z - lastLeft.z, 1.0f, 1e-4f) << "moved one unit along the mark";
    EXPECT_EQ(car.set.GetSkidMark(0).state, Set::kIdle);
    EXPECT_EQ(car.set.GetFurrowMark(0).state, Set::kStarted);
    z += 0.5f;
    car.set.Update(0u, 0.05f, true, car.At(z, kGravel, 1.0f));
    EXPECT_TRUE(car.Entry(kGravel)->segments[0].updated);
    EXPECT_EQ(car.Alpha(kGravel), 0u) << "the first furrow segment is transparent";
    z += 0.5f;
    // Slip drops to 0 here, yet the second furrow segment is at full alpha at once, without the
    // gradual fade of a skid mark.
    car.set.Update(0u, 0.05f, true, car.At(z, kGravel, 0.0f));
    EXPECT_EQ(car.Alpha(kGravel), 255u) << "furrows need no slip";
}

TEST(TyreMarks, LeavingTheViewResetsEveryWheelAndOpponentsMakeNoMarks)
{
    MarkingCar car;
    float z = 0.0f;
    for (int frame = 0; frame < 5; ++frame, z += 0.5f) car.set.Update(0u, 0.05f, true, car.At(z, kTarmac, 1.0f));
    car.set.Update(0u, 0.05f, false, car.At(z, kTarmac, 1.0f));
    for (int w = 0; w < 4; ++w) EXPECT_EQ(car.set.GetSkidMark(w).state, Set::kIdle);

    // The opponent gets the same entries, visibility and slipping frame, so the constructor flag
    // is the one difference that can keep its marks idle.
    Set opponent(4, false);
    opponent.SetFurrowEntries(SampleEntries());
    opponent.Update(0u, 0.05f, true, car.At(0.0f, kTarmac, 1.0f));
    EXPECT_EQ(opponent.GetSkidMark(0).state, Set::kIdle);
}

TEST(TyreMarks, TheStopBitClosesTheMarkAndClearingRestartsTheMeshes)
{
    MarkingCar car;
    float z = 0.0f;
    for (int frame = 0; frame < 5; ++frame, z += 0.5f) car.set.Update(0u, 0.05f, true, car.At(z, kTarmac, 1.0f));
    car.set.Update(Set::kSkidOff, 0.05f, true, car.At(z, kTarmac, 1.0f));
    EXPECT_EQ(car.set.GetSkidMark(0).state, Set::kIdle);
    EXPECT_TRUE(car.Entry(kTarmac)->meshes[0].end);
    EXPECT_EQ(car.Alpha(kTarmac), 0u);
    car.set.ClearMarks();
    EXPECT_TRUE(car.Entry(kTarmac)->meshes[0].restart);
    // Clearing leaves white with zero alpha, so a mark begun afterwards starts out transparent.
    EXPECT_EQ(car.set.GetSkidMark(0).colour, 0x00FFFFFFu);
    EXPECT_EQ(car.set.GetSkidMark(0).lastMaterial, kTarmac) << "kept";
}
