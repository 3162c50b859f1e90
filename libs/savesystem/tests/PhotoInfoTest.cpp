// A saved photo's record: its members under the stored names, and the check value that the
// upload check recomputes (any change of the ids, the custom driver texts or the upload
// image changes it).
#include "libs/savesystem/PhotoInfo.h"

#include <gtest/gtest.h>

#include <string>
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

namespace {

// The photo package's "Info" file of one photo, as the save writes it: the framed image of the
// record (its members by name, little-endian), the checked bytes of every saved photo.
std::vector<uint8_t> InfoFileOf(PhotoInfo info)
{
    SaveSystem::SerializerTable table;
    SaveSystem::BinaryObjectCodec codec(table);
    codec.SetVersion(SaveSystem::BinaryObjectCodec::kCurrentVersion);
    std::vector<uint8_t> bytes(codec.ComputeSize(PhotoInfo::GetMetaClass(), &info));
    EXPECT_EQ(codec.Write(PhotoInfo::GetMetaClass(), &info, bytes.data(), bytes.size()), 0u) << codec.GetLastError();
    return bytes;
}

std::string Hex(const std::vector<uint8_t>& bytes)
{
    static const char digits[] = "0123456789abcdef";
    std::string text;
    for (uint8_t b : bytes) {
        text += digits[b >> 4];
        text += digits[b & 15];
    }
    return text;
}

} // namespace

TEST(PhotoInfo, ThePhotosInfoFileIsPinnedByteForByte)
{
    PhotoInfo info = Sample();
    info.m_uiTeamHash = 0x0102030405060708ull;
    info.m_uiVehicleHash = 0x8877665544332211ull;
    info.m_uiDay = 17;
    info.m_uiMonth = 12;
    info.m_uiYear = 2026;
    info.m_uiDayOfWeek = 4;
    info.m_uiHour = 17;
    info.m_uiMinute = 9;
    info.m_uiSecond = 30;
    info.m_uiChecksum = 0xCAFEF00Du;
    const std::vector<uint8_t> bytes = InfoFileOf(info);
    // "BS", 0, byte order "L", the stored form's version (1), then the record's members, each
    // little-endian after its own marker (the 64-bit ids, the mask, the check value, the 128
    // custom-driver text units, the date and time), and last the closing check word.
    const char* const pinned =
        "4253004c010000000000000000000000000000000100000001000000444433332222111101000000a0a0a0a000000000"
        "010000000f0000000000ffff010000000df0feca010000004a006f00200042002000520061006c006c00790065000000"
        "000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
        "000000000000000000000000000000000000000000000000000000000100000001000000000000000100000008070605"
        "040302010100000011223344556677880100000011010000000c01000000ea0700000100000004010000001101000000"
        "09010000001ef43f8402";
    EXPECT_EQ(bytes.size(), 250u);
    EXPECT_EQ(Hex(bytes), pinned);
    // The bytes follow the record: one changed field changes them where that field is.
    info.m_uiMinute = 10;
    const std::vector<uint8_t> later = InfoFileOf(info);
    ASSERT_EQ(later.size(), bytes.size());
    EXPECT_NE(Hex(later), pinned);
}
