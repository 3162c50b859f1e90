// The light-probe keys of a stage: records of each version read back as written, damaged
// archives refused with a reason, and the period never ending before the last key.
#include "libs/zunutils/SHAlongTrack.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <limits>

#include "platform/render/Archive.h"
#include "platform/render/RenderDevice.h"
#include "cmake/TestTempFolder.h"

namespace {

std::vector<SHAlongTrack::Key> TwoKeys()
{
    std::vector<SHAlongTrack::Key> keys(2);
    keys[0].position = 100.0f;
    keys[0].probe.order = 2;
    for (uint32_t i = 0; i < 4; ++i) keys[0].probe.coefficients[i] = {float(i), 0.5f, -1.0f};
    keys[0].ambient[5] = {0.25f, 0.5f, 0.75f};
    keys[1].position = 900.0f;
    keys[1].probe.order = 1;
    keys[1].probe.coefficients[0] = {2.0f, 3.0f, 4.0f};
    keys[1].ambient[2] = {1.0f, 0.0f, 0.0f};
    return keys;
}

std::vector<uint8_t> ArchiveOf(const std::vector<SHAlongTrack::Key>& keys, uint32_t version)
{
    return ZUN::Archive::WriteObject(SHAlongTrack::kClassId, version, SHAlongTrack::WriteRecord(keys, version));
}

void PutF32At(std::vector<uint8_t>& b, size_t at, float f)
{
    std::memcpy(&b[at], &f, 4);
}

} // namespace

TEST(SHAlongTrack, AnArchiveReadsBackItsKeys)
{
    for (uint32_t version : {2u, 3u}) {
        SCOPED_TRACE(version);
        const std::vector<uint8_t> bytes = ArchiveOf(TwoKeys(), version);
        std::string error;
        SHAlongTrack* set = SHAlongTrack::LoadBytes(bytes.data(), bytes.size(), &error);
        ASSERT_NE(nullptr, set) << error;
        ASSERT_EQ(2u, set->GetKeyCount());
        EXPECT_EQ(900.0f, set->GetKey(1).position);
        EXPECT_EQ(2u, set->GetKey(0).probe.order);
        EXPECT_EQ(3.0f, set->GetKey(0).probe.coefficients[3].x);
        EXPECT_EQ(4.0f, set->GetKey(1).probe.coefficients[0].z);
        // Version 2 carries no ambient colours: they stay black.
        EXPECT_EQ(version == 2 ? 0.0f : 0.75f, set->GetKey(0).ambient[5].z);
        EXPECT_EQ(version == 2 ? 0.0f : 1.0f, set->GetKey(1).ambient[2].x);
        EXPECT_EQ(1.0f, set->GetLightsIntensityScale().y);
        EXPECT_EQ(0.0f, set->GetAmbientOffset(2).x);
        SHAlongTrack::Destroy(set);
    }
}

TEST(SHAlongTrack, TheRecordBytesArePinned)
{
    std::vector<SHAlongTrack::Key> keys(1);
    keys[0].position = 1.0f;
    keys[0].probe.order = 1;
    keys[0].probe.coefficients[0] = {0.5f, 0.0f, 2.0f};
    const std::vector<uint8_t> expected = {
        'Q', 'B', 'I', 'N', 1, 0, 3, 0,           // archive header, object kind
        0x6B, 0xCE, 0xC5, 0x02, 2, 0, 0, 0,       // class id, record version 2
        1, 0, 0, 0,                               // one key
        0x00, 0x00, 0x80, 0x3F,                   // at 1.0
        1, 0, 0, 0,                               // probe of order 1
        0x00, 0x00, 0x00, 0x3F, 0, 0, 0, 0, 0x00, 0x00, 0x00, 0x40,
    };
    EXPECT_EQ(expected, ArchiveOf(keys, 2));
}

TEST(SHAlongTrack, DamagedArchivesAreRefusedWithAReason)
{
    const std::vector<uint8_t> good = ArchiveOf(TwoKeys(), 3);
    // Offsets: header 16, count 4, first key's position at 20, its order at 24.
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
    };
    std::vector<Case> cases;
    cases.push_back({"empty", {}});
    cases.push_back({"cut in the header", std::vector<uint8_t>(good.begin(), good.begin() + 10)});
    cases.push_back({"cut in a key", std::vector<uint8_t>(good.begin(), good.end() - 5)});
    std::vector<uint8_t> b = good;
    b.push_back(0);
    cases.push_back({"bytes after the record", b});
    b = good;
    b[16] = 0xFF, b[17] = 0xFF, b[18] = 0xFF, b[19] = 0x7F;
    cases.push_back({"key count beyond the bytes", b});
    b = good;
    b[24] = 4;
    cases.push_back({"probe order above 3", b});
    b = good;
    PutF32At(b, 20, 1000.0f);
    cases.push_back({"keys out of order", b});
    b = good;
    PutF32At(b, 20, std::nanf(""));
    cases.push_back({"position not a number", b});
    b = good;
    b[8] = 0x01;
    cases.push_back({"another class", b});
    b = good;
    b[12] = 1;
    cases.push_back({"a later record read as version 1 (its probe order 2 is no function count)", b});
    b = good;
    b[6] = 1;
    cases.push_back({"a world archive", b});
    b = good;
    PutF32At(b, 28, std::nanf(""));
    cases.push_back({"a coefficient not a number", b});
    b = good;
    PutF32At(b, 28 + 4 * 12 - 4, 3e7f);
    cases.push_back({"a coefficient beyond a million", b});
    b = good;
    PutF32At(b, 28 + 4 * 12, std::numeric_limits<float>::infinity());
    cases.push_back({"an ambient colour not a number", b});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        SHAlongTrack* set = SHAlongTrack::LoadBytes(c.bytes.data(), c.bytes.size(), &error);
        EXPECT_EQ(nullptr, set);
        EXPECT_FALSE(error.empty());
        SHAlongTrack::Destroy(set);
    }
}

namespace {

std::vector<uint8_t> Version1Archive(const std::vector<SHAlongTrack::Version1Key>& keys)
{
    return ZUN::Archive::WriteObject(SHAlongTrack::kClassId, 1, SHAlongTrack::WriteVersion1Record(keys));
}

// An order-1 key at 10 (one grey function, intensity 2, the identity) and an order-3 key at
// 20 (red, green and blue functions turned a quarter about z).
std::vector<SHAlongTrack::Version1Key> Version1Keys()
{
    std::vector<SHAlongTrack::Version1Key> keys(2);
    keys[0].position = 10.0f;
    keys[0].order = 1;
    keys[0].intensity = 2.0f;
    keys[0].functions[0].order = 1;
    keys[0].functions[0].coefficients[0] = 0.5f;
    keys[1].position = 20.0f;
    keys[1].order = 3;
    keys[1].flag = true;
    keys[1].matrix.SetAxes({0, 1, 0}, {-1, 0, 0}, {0, 0, 1}, {100, 0, 0});
    for (int c = 0; c < 3; ++c) {
        keys[1].functions[c].order = 2;
        keys[1].functions[c].coefficients[0] = float(c + 1);
        keys[1].functions[c].coefficients[3] = 0.25f * float(c + 1); // along x
    }
    return keys;
}

} // namespace

TEST(SHAlongTrack, AVersion1RecordsBytesArePinned)
{
    std::vector<SHAlongTrack::Version1Key> keys(1);
    keys[0].position = 1.0f;
    keys[0].intensity = 0.5f;
    keys[0].functions[0].order = 1;
    keys[0].functions[0].coefficients[0] = 2.0f;
    std::vector<uint8_t> expected = {
        'Q', 'B', 'I', 'N', 1, 0, 3, 0,           // archive header, object kind
        0x6B, 0xCE, 0xC5, 0x02, 1, 0, 0, 0,       // class id, record version 1
        1, 0, 0, 0,                               // one key
        0x00, 0x00, 0x80, 0x3F,                   // at 1.0
        1, 0, 0, 0,                               // order 1: one function for all channels
        0x00, 0x00, 0x00, 0x3F,                   // intensity 0.5
        0,                                        // the unused flag
    };
    for (int row = 0; row < 4; ++row)             // the identity, row by row
        for (int col = 0; col < 4; ++col) {
            const std::vector<uint8_t> one = {0x00, 0x00, 0x80, 0x3F}, zero = {0, 0, 0, 0};
            const std::vector<uint8_t>& v = row == col ? one : zero;
            expected.insert(expected.end(), v.begin(), v.end());
        }
    for (uint8_t byte : {1, 0, 0, 0, 0x00, 0x00, 0x00, 0x40}) // a function of order 1: 2.0
        expected.push_back(byte);
    EXPECT_EQ(expected, Version1Archive(keys));

    std::string error;
    SHAlongTrack* set = SHAlongTrack::LoadBytes(expected.data(), expected.size(), &error);
    ASSERT_NE(nullptr, set) << error;
    ASSERT_EQ(1u, set->GetKeyCount());
    EXPECT_EQ(1u, set->GetKey(0).probe.order);
    // The function times the intensity, in all three channels.
    EXPECT_EQ(1.0f, set->GetKey(0).probe.coefficients[0].x);
    EXPECT_EQ(1.0f, set->GetKey(0).probe.coefficients[0].y);
    EXPECT_EQ(1.0f, set->GetKey(0).probe.coefficients[0].z);
    SHAlongTrack::Destroy(set);
}

TEST(SHAlongTrack, Version1KeysBecomeProbesFromTheirTurnedFunctions)
{
    const std::vector<uint8_t> bytes = Version1Archive(Version1Keys());
    std::string error;
    SHAlongTrack* set = SHAlongTrack::LoadBytes(bytes.data(), bytes.size(), &error);
    ASSERT_NE(nullptr, set) << error;
    // The order-1 key read one function and no more: the next key is read whole.
    ASSERT_EQ(2u, set->GetKeyCount());
    const SHAlongTrack::Key& grey = set->GetKey(0);
    EXPECT_EQ(10.0f, grey.position);
    EXPECT_EQ(1u, grey.probe.order);
    EXPECT_EQ(1.0f, grey.probe.coefficients[0].x);
    EXPECT_EQ(1.0f, grey.probe.coefficients[0].z);
    const SHAlongTrack::Key& colour = set->GetKey(1);
    EXPECT_EQ(20.0f, colour.position);
    EXPECT_EQ(2u, colour.probe.order);
    EXPECT_FLOAT_EQ(1.0f, colour.probe.coefficients[0].x);
    EXPECT_FLOAT_EQ(2.0f, colour.probe.coefficients[0].y);
    EXPECT_FLOAT_EQ(3.0f, colour.probe.coefficients[0].z);
    // Light along x, turned a quarter about z, comes along y (coefficient 1); the
    // matrix's translation changes nothing.
    EXPECT_FLOAT_EQ(0.5f, colour.probe.coefficients[1].y);
    EXPECT_NEAR(0.0f, colour.probe.coefficients[3].y, 1e-6f);
    // Version 1 carries no ambient colours.
    for (const ZUN::GVector3& c : colour.ambient) EXPECT_EQ(0.0f, c.x);
    SHAlongTrack::Destroy(set);
}

TEST(SHAlongTrack, DamagedVersion1RecordsAreRefusedWithAReason)
{
    const std::vector<uint8_t> good = Version1Archive(Version1Keys());
    // Offsets: header 16, count 4; first key: position 20, order 24, intensity 28, flag 32,
    // matrix 33 to 96, function order 97.
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
    };
    std::vector<Case> cases;
    cases.push_back({"cut in the second key", std::vector<uint8_t>(good.begin(), good.end() - 3)});
    std::vector<uint8_t> b = good;
    b[16] = 0xFF, b[17] = 0xFF, b[18] = 0xFF, b[19] = 0x0F;
    cases.push_back({"key count beyond the bytes", b});
    b = good;
    b[24] = 2;
    cases.push_back({"order 2: no function count", b});
    b = good;
    PutF32At(b, 28, std::nanf(""));
    cases.push_back({"intensity not a number", b});
    b = good;
    PutF32At(b, 33 + 4 * 5, std::numeric_limits<float>::infinity());
    cases.push_back({"matrix not finite", b});
    b = good;
    b[97] = 4;
    cases.push_back({"function of an order above 3", b});
    b = good;
    PutF32At(b, 20, 30.0f);
    cases.push_back({"keys out of order", b});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        SHAlongTrack* set = SHAlongTrack::LoadBytes(c.bytes.data(), c.bytes.size(), &error);
        EXPECT_EQ(nullptr, set);
        EXPECT_FALSE(error.empty());
        SHAlongTrack::Destroy(set);
    }
}

TEST(SHAlongTrack, AFileIsReadAndAMissingOneNamed)
{
    const std::string path = QelTest::TempFolder() + "Stage.tsh";
    const std::vector<uint8_t> bytes = ArchiveOf(TwoKeys(), 3);
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    std::string error;
    SHAlongTrack* set = SHAlongTrack::LoadFile(path.c_str(), &error);
    ASSERT_NE(nullptr, set) << error;
    EXPECT_EQ(2u, set->GetKeyCount());
    SHAlongTrack::Destroy(set);
    const std::string missing = QelTest::TempFolder() + "NoSuchStage.tsh";
    EXPECT_EQ(nullptr, SHAlongTrack::LoadFile(missing.c_str(), &error));
    EXPECT_NE(std::string::npos, error.find("NoSuchStage.tsh"));
    EXPECT_EQ(nullptr, SHAlongTrack::LoadFile(nullptr, &error));
}

TEST(SHAlongTrack, ThePeriodNeverEndsBeforeTheLastKey)
{
    const std::vector<uint8_t> bytes = ArchiveOf(TwoKeys(), 3);
    SHAlongTrack* set = SHAlongTrack::LoadBytes(bytes.data(), bytes.size(), nullptr);
    ASSERT_NE(nullptr, set);
    set->SetPeriod(500.0f);
    EXPECT_EQ(900.0f, set->GetPeriod());
    set->SetPeriod(1000.0f);
    EXPECT_EQ(1000.0f, set->GetPeriod());
    set->SetAmbientScales({2, 2, 2}, {3, 3, 3}, {4, 4, 4});
    set->SetAmbientOffsets({0.1f, 0, 0}, {0.2f, 0, 0}, {0.3f, 0, 0});
    set->SetIntensityScales({5, 5, 5}, {6, 6, 6});
    EXPECT_EQ(3.0f, set->GetAmbientScale(1).y);
    EXPECT_EQ(0.3f, set->GetAmbientOffset(2).x);
    EXPECT_EQ(6.0f, set->GetLightProbesIntensityScale().z);
    set->Reset();
    EXPECT_EQ(0u, set->GetKeyCount());
    EXPECT_EQ(0.0f, set->GetPeriod());
    EXPECT_EQ(1.0f, set->GetAmbientScale(1).y);
    SHAlongTrack::Destroy(set);
    SHAlongTrack empty;
    empty.SetPeriod(-5.0f);
    EXPECT_EQ(-5.0f, empty.GetPeriod());
}

namespace {

// Keys whose probe and ambient colours carry their own position, so that a blend shows
// which keys it took and by how much.
SHAlongTrack* SetOf(std::initializer_list<float> positions)
{
    std::vector<SHAlongTrack::Key> keys;
    for (float p : positions) {
        SHAlongTrack::Key key;
        key.position = p;
        key.probe.order = 1;
        key.probe.coefficients[0] = {p, 2.0f * p, 1.0f};
        for (ZUN::GVector3& c : key.ambient) c = {p, p, p};
        keys.push_back(key);
    }
    const std::vector<uint8_t> bytes = ArchiveOf(keys, 3);
    std::string error;
    return SHAlongTrack::LoadBytes(bytes.data(), bytes.size(), &error);
}

} // namespace

TEST(SHAlongTrackApply, KeysBlendAtThePositionsShareBetweenThem)
{
    // Keys at 100 and 900, period 1000: the colour and the probe's first coefficient show
    // the blended position (lower position x (1 - t) + upper position x t).
    struct Case {
        bool looping;
        float x;
        float blended;
    };
    const Case cases[] = {
        {false, 100.0f, 100.0f},  {false, 300.0f, 300.0f}, {false, 900.0f, 900.0f},
        // Not looping: before the first key the first alone, beyond the last the last alone.
        {false, 50.0f, 100.0f},   {false, 950.0f, 900.0f},
        // Looping: 950 blends 900 towards 100 (placed at 1100) by 0.25; 50 blends 900
        // (placed at -100) towards 100 by 0.75.
        {true, 950.0f, 900.0f * 0.75f + 100.0f * 0.25f}, {true, 50.0f, 900.0f * 0.25f + 100.0f * 0.75f},
        // Positions outside the loop come back into it.
        {true, 1950.0f, 900.0f * 0.75f + 100.0f * 0.25f}, {true, -950.0f, 900.0f * 0.25f + 100.0f * 0.75f},
        {true, 500.0f, 500.0f},
    };
    for (const Case& c : cases) {
        SHAlongTrack* set = SetOf({100.0f, 900.0f});
        ASSERT_NE(set, nullptr);
        set->SetLooping(c.looping);
        set->SetPeriod(1000.0f);
        ZUN::CRenderDevice device;
        set->Apply(&device, c.x);
        ASSERT_EQ(device.GetLightProbeCount(), 1u) << c.x;
        EXPECT_NEAR(device.GetLightProbe(0).x, c.blended, 1e-3f) << c.looping << " " << c.x;
        EXPECT_NEAR(device.GetLightProbe(0).y, 2.0f * c.blended, 2e-3f) << c.looping << " " << c.x;
        for (uint32_t i = 0; i < 6; ++i) {
            EXPECT_NEAR(device.GetAmbientProbeColor(i).x, c.blended, 1e-3f) << c.looping << " " << c.x << " " << i;
            EXPECT_EQ(device.GetAmbientProbeColor(i).w, 1.0f);
        }
        SHAlongTrack::Destroy(set);
    }
}

TEST(SHAlongTrackApply, OneKeyLightsEverywhereAndNoKeysLeaveTheDeviceAlone)
{
    SHAlongTrack* set = SetOf({400.0f});
    ASSERT_NE(set, nullptr);
    for (float x : {-1000.0f, 0.0f, 400.0f, 5000.0f}) {
        ZUN::CRenderDevice device;
        set->Apply(&device, x);
        EXPECT_EQ(device.GetLightProbe(0).x, 400.0f) << x;
        EXPECT_EQ(device.GetAmbientProbeColor(4).z, 400.0f) << x;
    }
    SHAlongTrack::Destroy(set);
    SHAlongTrack empty;
    ZUN::CRenderDevice device;
    const ZUN::GVector4 before[6] = {{1, 2, 3, 4}, {1, 2, 3, 4}, {1, 2, 3, 4}, {1, 2, 3, 4}, {1, 2, 3, 4}, {1, 2, 3, 4}};
    device.SetAmbientLightProbeFromColors(before);
    empty.Apply(&device, 10.0f);
    EXPECT_EQ(device.GetLightProbeCount(), 0u);
    EXPECT_EQ(device.GetAmbientProbeColor(0).x, 1.0f);
}

TEST(SHAlongTrackApply, ScalesAndOffsetsPerSlotThenSquareRootsLast)
{
    SHAlongTrack* set = SetOf({0.0f});
    ASSERT_NE(set, nullptr);
    // Slot 2 (0 x 2 + 4), slot 3 (0 x 3 + 9), the sides (0 x 5 + 16).
    set->SetAmbientScales({2, 2, 2}, {3, 3, 3}, {5, 5, 5});
    set->SetAmbientOffsets({4, 4, 4}, {9, 9, 9}, {16, 16, 16});
    set->SetIntensityScales({0.5f, 0.5f, 0.5f}, {0.25f, 0.25f, 0.25f});
    ZUN::CRenderDevice device;
    set->Apply(&device, 0.0f);
    const float plain[6] = {16, 16, 4, 9, 16, 16};
    for (uint32_t i = 0; i < 6; ++i) EXPECT_EQ(device.GetAmbientProbeColor(i).y, plain[i]) << i;
    EXPECT_EQ(device.GetSHLightsIntensityScale().x, 0.5f);
    EXPECT_EQ(device.GetSHProbesIntensityScale().z, 0.25f);
    // The square root comes after scale and offset: sqrt(0 x 2 + 4) = 2, not 0 x 2 + 4.
    set->SetSquareRootColours(true);
    set->Apply(&device, 0.0f);
    const float rooted[6] = {4, 4, 2, 3, 4, 4};
    for (uint32_t i = 0; i < 6; ++i) EXPECT_EQ(device.GetAmbientProbeColor(i).x, rooted[i]) << i;
    // A colour pushed below black by its offset is black.
    set->SetAmbientOffsets({-4, -4, -4}, {9, 9, 9}, {16, 16, 16});
    set->Apply(&device, 0.0f);
    EXPECT_EQ(device.GetAmbientProbeColor(2).x, 0.0f);
    SHAlongTrack::Destroy(set);
}

TEST(SHAlongTrackApply, TheSearchFollowsThePositionBothWays)
{
    SHAlongTrack* set = SetOf({0.0f, 10.0f, 20.0f, 30.0f, 40.0f});
    ASSERT_NE(set, nullptr);
    ZUN::CRenderDevice device;
    const struct {
        float x;
        int32_t lower;
    } steps[] = {{5, 0}, {15, 1}, {35, 3}, {40, 3}, {12, 1}, {0, 0}, {25, 2}};
    for (const auto& s : steps) {
        set->Apply(&device, s.x);
        EXPECT_EQ(set->GetCursor(), s.lower) << s.x;
        EXPECT_NEAR(device.GetLightProbe(0).x, s.x, 1e-4f) << s.x;
    }
    SHAlongTrack::Destroy(set);
}

// The sample's forest stage carries its light along the road, baked from its line (trackgen
// probes): through the wood of its sweeping bends (9.3 to 9.9 km along the line) a car's
// sides are lit less than on the open road before and after it, and the device's
// coefficients say so; the hill stage's open road lights them as the forest's open road.
TEST(SHAlongTrackApply, TheForestStagesWoodShadesTheLightTheDeviceGetsAgainstItsOpenRoad)
{
    const std::string tracks = std::string(QEL_SAMPLE_STAGE) + "/Data/Tracks/";
    std::string error;
    SHAlongTrack* forest = SHAlongTrack::LoadFile((tracks + "ForestStage/ForestStage.tsh").c_str(), &error);
    ASSERT_NE(nullptr, forest) << error;
    SHAlongTrack* hill = SHAlongTrack::LoadFile((tracks + "HillStage/HillStage.tsh").c_str(), &error);
    ASSERT_NE(nullptr, hill) << error;
    EXPECT_GT(forest->GetKeyCount(), 600u) << "a key every 20 m over 13.8 km";
    // The band-0 term and the light on a face turned along +x (the irradiance the shader reads).
    const auto light = [](SHAlongTrack* set, float along, float& constant, float& side) {
        ZUN::CRenderDevice device;
        set->Apply(&device, along);
        ASSERT_EQ(9u, device.GetLightProbeCount());
        constant = device.GetLightProbe(0).x;
        side = 0.282095f * device.GetLightProbe(0).x + 0.488603f * device.GetLightProbe(3).x;
    };
    float openConstant = 0, openSide = 0, woodConstant = 0, woodSide = 0, afterConstant = 0, afterSide = 0;
    light(forest, 2000.0f, openConstant, openSide);
    light(forest, 9600.0f, woodConstant, woodSide);
    light(forest, 11000.0f, afterConstant, afterSide);
    std::printf("forest: side light %.3f on the open road, %.3f in the wood, %.3f after it\n", openSide, woodSide, afterSide);
    EXPECT_LT(woodSide, 0.9f * openSide);
    EXPECT_LT(woodSide, 0.9f * afterSide);
    EXPECT_LT(woodConstant, 0.95f * openConstant);
    float hillConstant = 0, hillSide = 0;
    light(hill, 500.0f, hillConstant, hillSide);
    EXPECT_NEAR(hillSide, openSide, 0.15f * openSide);
    SHAlongTrack::Destroy(forest);
    SHAlongTrack::Destroy(hill);
}
