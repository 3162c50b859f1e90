// The seeds of the track objects' record fuzz entries: records captured from the fuzz layout
// while two knocked cones fly, each read back whole. With QEL_WRITE_SEEDS set the records are
// written again into the seed folders.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "game/race/trackobjects/fuzz/TrackObjectsFuzzFixture.h"
#include "libs/network/base/BitStream.h"

namespace {

// The braces pick the vector's iterator-pair constructor, since pointers cannot convert to uint8_t
// elements, so the record's bytes are copied out.
std::vector<uint8_t> Bytes(const NET::BitStream& s) { return {s.GetData(), s.GetData() + s.GetByteLength()}; }

// Does nothing unless the environment variable is set, so ordinary runs leave the seed folders
// alone. The folder must already exist, because ofstream creates files but not directories.
void Keep(const char* folder, const char* name, const std::vector<uint8_t>& bytes)
{
    if (!std::getenv("QEL_WRITE_SEEDS")) return;
    std::ofstream out(std::string(QEL_TRACK_OBJECTS_CORPUS) + "/" + folder + "/" + name, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

TEST(TrackObjectsFuzzSeeds, CapturedRecordsAreReadBackWhole)
{
    TrackObjectsFuzz::Cones cones;
    cones.Step(30.0f);
    DynamicObjectsProcessor& p = *cones.processor;

    NET::BitStream dynamics;
    ASSERT_TRUE(p.CaptureDynamics(dynamics));
    NET::BitStream graphicsA;
    p.CaptureGraphics(graphicsA);
    NET::BitStream objects;
    p.CaptureObjects(objects);
    // Five more steps separate the two graphics captures, giving the blend below an earlier and a
    // later record.
    for (int i = 0; i < 5; ++i) cones.Step(30.0f);
    NET::BitStream graphicsB;
    p.CaptureGraphics(graphicsB);
    ASSERT_GT(graphicsA.GetBitLength(), 1u);
    ASSERT_GT(graphicsB.GetBitLength(), 1u);
    ASSERT_GT(objects.GetBitLength(), 1u);

    // Each read gets a new stream over the captured bytes and so starts at their beginning;
    // graphicsA is read twice this way.
    NET::BitStream d(dynamics.GetData(), dynamics.GetByteLength());
    EXPECT_TRUE(p.RestoreDynamics(d));
    EXPECT_STREQ(p.GetRefusal(), "");
    NET::BitStream g(graphicsA.GetData(), graphicsA.GetByteLength());
    p.RestoreGraphics(g);
    EXPECT_STREQ(p.GetRefusal(), "");
    // The call's outcome is judged by the empty refusal text together with a set that is no longer
    // empty.
    EXPECT_FALSE(p.GraphicsRestoredSet().IsEmpty());
    NET::BitStream a(graphicsA.GetData(), graphicsA.GetByteLength()), b(graphicsB.GetData(), graphicsB.GetByteLength());
    p.InterpolateGraphics(a, b, 0.5f, true, true);
    EXPECT_STREQ(p.GetRefusal(), "");
    NET::BitStream o(objects.GetData(), objects.GetByteLength());
    p.RestoreObjects(o);
    EXPECT_STREQ(p.GetRefusal(), "");
    EXPECT_FALSE(p.RestoreSet().IsEmpty());

    Keep("dynamics", "two_flying_cones", Bytes(dynamics));
    std::vector<uint8_t> restore{0};
    const std::vector<uint8_t> ga = Bytes(graphicsA), gb = Bytes(graphicsB);
    restore.insert(restore.end(), ga.begin(), ga.end());
    Keep("graphics", "restore_two_cones", restore);
    // The second byte is the first record's length, which tells where the second record starts. It
    // holds at most 255: a length of 300 would be stored as 44.
    std::vector<uint8_t> blend{0x86, uint8_t(ga.size())};
    blend.insert(blend.end(), ga.begin(), ga.end());
    blend.insert(blend.end(), gb.begin(), gb.end());
    Keep("graphics", "blend_two_cones", blend);
    Keep("objects", "two_flying_cones", Bytes(objects));
}

} // namespace
