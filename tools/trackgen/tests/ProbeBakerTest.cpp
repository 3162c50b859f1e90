// The light probes baked along a line: the archive's bytes, the trees' shade on a key, the
// sun's side of the sky, and the dress lines that ask for them.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "libs/collisionlib/TrackCentreLine.h"
#include "libs/zunutils/SHAlongTrack.h"
#include "tools/trackgen/ProbeBaker.h"
#include "tools/trackgen/TrackScene.h"

namespace {

struct Baked {
    CollisionLib::TrackCentreLine line;
    TrackScene scene;
    std::vector<SHAlongTrack::Key> keys;
};

Baked Bake(const std::string& text)
{
    Baked b;
    std::string error;
    EXPECT_TRUE(b.line.Parse(text, &error)) << error;
    EXPECT_TRUE(b.scene.ParseDress(text, &error)) << error;
    b.scene.Build(b.line);
    b.keys = ProbeBaker::Bake(b.line, b.scene, b.scene.GetDress().ProbeSpacing, ProbeBaker::SunOf(b.scene.GetDress()));
    return b;
}

// The light a face turned along `n` gets from a key (its red), as the car's shader reads it.
float Irradiance(const SHAlongTrack::Key& key, const ZUN::GVector3& n)
{
    ZUN::SHFunction red;
    red.order = 3;
    for (int i = 0; i < 9; ++i) red.coefficients[i] = key.probe.coefficients[i].x;
    return red.Evaluate(n);
}

float Le32(const std::vector<uint8_t>& b, size_t at)
{
    uint32_t u = uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24;
    float f;
    std::memcpy(&f, &u, 4);
    return f;
}

constexpr const char* kOpenLine = "dress posts 0\ndress trees 0\ndress probes 10\nstraight 25\n";

} // namespace

// A 25 m line with a key every 10 m: keys at 0, 10, 20 and its end, written as the archive of
// the light-probe set (its header, version 3 and the class id, then the key count), each key
// its position, a probe of order 3 (nine RGB triples) and six ambient colours: 188 bytes. The
// reader gives the keys back; under an open sky an upright face gets 1 (the unit), a face
// turned up more, one turned down less.
TEST(ProbeBaker, TheArchiveHoldsAKeyEveryStepAndItsEndInTheReadersBytes)
{
    const Baked b = Bake(kOpenLine);
    ASSERT_EQ(4u, b.keys.size());
    const std::vector<uint8_t> bytes = ProbeBaker::Archive(b.keys);
    ASSERT_EQ(16u + 4u + 4u * 188u, bytes.size());
    const uint8_t head[24] = {'Q', 'B', 'I', 'N', 0x01, 0x00, 0x03, 0x00, 0x6B, 0xCE, 0xC5, 0x02,
                              0x03, 0x00, 0x00, 0x00, 0x04, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};
    EXPECT_EQ(0, std::memcmp(head, bytes.data(), sizeof head));
    for (size_t k = 0; k < 4; ++k) {
        const size_t at = 20 + 188 * k;
        EXPECT_FLOAT_EQ(k < 3 ? 10.0f * float(k) : 25.0f, Le32(bytes, at)) << k;
        EXPECT_EQ(3u, uint32_t(bytes[at + 4])) << "order 3";
    }
    std::string error;
    SHAlongTrack* set = SHAlongTrack::LoadBytes(bytes.data(), bytes.size(), &error);
    ASSERT_NE(nullptr, set) << error;
    ASSERT_EQ(4u, set->GetKeyCount());
    EXPECT_FLOAT_EQ(25.0f, set->GetKey(3).position);
    EXPECT_EQ(0, std::memcmp(&b.keys[1].probe.coefficients[0], &set->GetKey(1).probe.coefficients[0], 9 * 12));
    SHAlongTrack::Destroy(set);
    const SHAlongTrack::Key& key = b.keys[1];
    const float side = (Irradiance(key, {1, 0, 0}) + Irradiance(key, {-1, 0, 0}) + Irradiance(key, {0, 0, 1}) +
                        Irradiance(key, {0, 0, -1})) / 4.0f;
    EXPECT_NEAR(1.0f, side, 0.05f);
    EXPECT_GT(Irradiance(key, {0, 1, 0}), 1.3f * side);
    EXPECT_LT(Irradiance(key, {0, -1, 0}), 0.7f * side);
    // The ambient colours are the same light along the axes (+x, -x, +y, -y, +z, -z).
    EXPECT_NEAR(Irradiance(key, {0, 1, 0}), key.ambient[2].x, 1e-4f);
    EXPECT_NEAR(Irradiance(key, {0, 0, -1}), key.ambient[5].x, 1e-4f);
}

// A wood beside the middle of a straight line: the keys inside it light a car's sides darker
// than the keys on the open road before and after it, its roof a little darker, and their sky
// is partly closed; the sun's side of the sky is brighter than the far side.
TEST(ProbeBaker, AWoodBesideTheRoadShadesItsKeysAndTheSunBrightensItsSide)
{
    const Baked b = Bake("dress posts 0\ndress trees 0\ndress wood 40\ndress woodfrom 200\ndress woodto 400\n"
                         "dress probes 20\ndress sunazimuth 90\ndress sunheight 30\nstraight 600\n");
    ASSERT_EQ(31u, b.keys.size());
    const SHAlongTrack::Key& open = b.keys[5];   // 100 m
    const SHAlongTrack::Key& wood = b.keys[15];  // 300 m
    const SHAlongTrack::Key& after = b.keys[25]; // 500 m
    for (const ZUN::GVector3& n : {ZUN::GVector3{1, 0, 0}, ZUN::GVector3{-1, 0, 0}}) {
        EXPECT_LT(Irradiance(wood, n), 0.85f * Irradiance(open, n)) << n.x;
        EXPECT_LT(Irradiance(wood, n), 0.85f * Irradiance(after, n)) << n.x;
    }
    EXPECT_LT(Irradiance(wood, {0, 1, 0}), Irradiance(open, {0, 1, 0}));
    EXPECT_LT(ProbeBaker::OpenSky(b.scene, b.line.PointAt(300.0f)), 0.9f);
    EXPECT_EQ(1.0f, ProbeBaker::OpenSky(b.scene, b.line.PointAt(100.0f)));
    // The sun stands at +x (bearing 90 degrees from +z).
    EXPECT_GT(Irradiance(open, {1, 0, 0}), Irradiance(open, {-1, 0, 0}) + 0.1f);
}

// The dress lines of the probes and the wood, and their refusals.
TEST(ProbeBaker, TheDressLinesAskForProbesAndAWoodWithinTheirRanges)
{
    TrackScene scene;
    std::string error;
    ASSERT_TRUE(scene.ParseDress("dress probes 25\ndress sunazimuth 180\ndress sunheight 10\ndress wood 5\n"
                                 "dress woodfrom 100\ndress woodto 300\n", &error)) << error;
    EXPECT_EQ(25.0f, scene.GetDress().ProbeSpacing);
    EXPECT_EQ(5.0f, scene.GetDress().WoodTreesPer100m);
    EXPECT_EQ(300.0f, scene.GetDress().WoodTo);
    const ZUN::GVector3 sun = ProbeBaker::SunOf(scene.GetDress());
    EXPECT_NEAR(-0.985f, sun.z, 1e-3f);
    EXPECT_NEAR(0.174f, sun.y, 1e-3f);
    for (const char* bad : {"dress probes 2\n", "dress probes -1\n", "dress sunheight 91\n", "dress sunazimuth 400\n",
                            "dress wood 51\n", "dress woodto 70000\n"}) {
        TrackScene refused;
        EXPECT_FALSE(refused.ParseDress(bad, &error)) << bad;
        EXPECT_NE(error.find("line 1: dress "), std::string::npos) << error;
    }
    // No probes asked: none baked.
    EXPECT_TRUE(Bake("dress trees 0\nstraight 50\n").keys.empty());
}
