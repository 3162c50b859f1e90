// A saved photo's record: its members under the stored names, and the check value that the
// upload check recomputes (any change of the ids, the custom driver texts or the upload
// image changes it).
#include "libs/savesystem/PhotoInfo.h"

#include <gtest/gtest.h>

#include <vector>

#include "libs/savesystem/BinaryObjectCodec.h"
#include "libs/savesystem/SerializerTable.h"

using SaveSystem::PhotoInfo;

namespace {

PhotoInfo Sample()
{
    PhotoInfo info;
    info.m_uiDriverHash = 0x1111222233334444ull;
    info.m_uiCategoryHash = 0x00000000A0A0A0A0ull;
    info.m_uiRallyHash = 0xFFFF00000000000Full;
    info.m_uiUnusedHash1 = 1;
    const char16_t texts[] = u"Jo B Rallye";
    for (size_t i = 0; texts[i]; ++i) info.m_wszCustomDriverTexts[i] = texts[i];
    return info;
}

TEST(PhotoInfo, TheCheckValueCombinesTheIdsTheMaskTheTextsAndTheImagesDigest)
{
    const PhotoInfo info = Sample();
    uint32_t texts = 0;
    for (char16_t c : info.m_wszCustomDriverTexts) texts ^= c;
    const uint32_t ids = 0x33334444u ^ 0xA0A0A0A0u ^ 0x0000000Fu ^ 1u;
    // First words of the SHA-1 digests of no bytes and of "abc" (FIPS 180-1 examples).
    EXPECT_EQ(info.ComputeChecksum(nullptr, 0), ids ^ PhotoInfo::GetChecksumMask() ^ texts ^ 0xDA39A3EEu);
    EXPECT_EQ(info.ComputeChecksum("abc", 3), ids ^ PhotoInfo::GetChecksumMask() ^ texts ^ 0xA9993E36u);
    EXPECT_NE(PhotoInfo::GetChecksumMask(), 0u) << "the build gives a mask";
}

TEST(PhotoInfo, AnyAlteredPartChangesTheCheckValue)
{
    const std::vector<uint8_t> image(1000, 7);
    const PhotoInfo info = Sample();
    const uint32_t good = info.ComputeChecksum(image.data(), image.size());
    std::vector<uint8_t> altered = image;
    altered[500] = 8;
    EXPECT_NE(info.ComputeChecksum(altered.data(), altered.size()), good);
    PhotoInfo other = info;
    other.m_uiRallyHash ^= 0x10;
    EXPECT_NE(other.ComputeChecksum(image.data(), image.size()), good);
    other = info;
    other.m_wszCustomDriverTexts[49] = u'x';
    EXPECT_NE(other.ComputeChecksum(image.data(), image.size()), good);
    other = info;
    other.m_uiUnusedHash1 = 0;
    EXPECT_NE(other.ComputeChecksum(image.data(), image.size()), good);
    // The vehicle, team and date are not part of it.
    other = info;
    other.m_uiVehicleHash = 99;
    other.m_uiTeamHash = 98;
    other.m_uiDay = 20;
    EXPECT_EQ(other.ComputeChecksum(image.data(), image.size()), good);
}

TEST(PhotoInfo, TheRecordIsStoredUnderItsMemberNamesAndReadBackWhole)
{
    const ZUN::Metadata::Class* cls = PhotoInfo::GetMetaClass();
    ASSERT_NE(cls, nullptr);
    for (const char* name : {"m_uiDriverHash", "m_uiCategoryHash", "m_uiRallyHash", "m_uiChecksum",
                             "m_wszCustomDriverTexts", "m_uiUnusedHash1", "m_uiTeamHash", "m_uiVehicleHash", "m_uiDay",
                             "m_uiMonth", "m_uiYear", "m_uiDayOfWeek", "m_uiHour", "m_uiMinute", "m_uiSecond"})
        EXPECT_NE(cls->FindProperty(name), nullptr) << name;

    SaveSystem::SerializerTable table;
    SaveSystem::BinaryObjectCodec codec(table);
    PhotoInfo info = Sample();
    info.m_uiYear = 2026;
    info.m_uiSecond = 59;
    info.m_uiChecksum = info.ComputeChecksum(nullptr, 0);
    std::vector<uint8_t> bytes(codec.ComputeSize(cls, &info));
    ASSERT_EQ(codec.Write(cls, &info, bytes.data(), bytes.size()), 0u) << codec.GetLastError();
    PhotoInfo back;
    ASSERT_EQ(codec.Read(cls, &back, bytes.data(), bytes.size()), 0u) << codec.GetLastError();
    EXPECT_EQ(back.m_uiChecksum, info.m_uiChecksum);
    EXPECT_EQ(back.m_uiYear, 2026u);
    EXPECT_EQ(back.m_uiSecond, 59u);
    EXPECT_EQ(back.ComputeChecksum(nullptr, 0), back.m_uiChecksum);
    EXPECT_EQ(std::u16string(back.m_wszCustomDriverTexts), u"Jo B Rallye");
}

} // namespace
