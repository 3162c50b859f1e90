// The light-probe keys of a stage: records of each version read back as written, damaged
// archives refused with a reason, and the period never ending before the last key.
#include "libs/zunutils/SHAlongTrack.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include "platform/render/Archive.h"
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
    cases.push_back({"version 1", b});
    b = good;
    b[6] = 1;
    cases.push_back({"a world archive", b});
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
