/*
 * Registers the photo record's fields by name and folds part of the record, the build's mask and
 * an image digest into one 32-bit check value. The stored m_uiChecksum takes no part in the sum,
 * so it can be filled in or compared afterwards.
 */
#include "libs/savesystem/PhotoInfo.h"

#include "libs/iolib/SHA1.h"

#ifndef QEL_PHOTO_CHECK_MASK
#error "QEL_PHOTO_CHECK_MASK is set by the build (libs/savesystem/CMakeLists.txt)"
#endif

ZUN_METADATA_DEFINE(SaveSystem::PhotoInfo, "PhotoInfo")
{
    using P = SaveSystem::PhotoInfo;
    c.Member("m_uiDriverHash", &P::m_uiDriverHash);
    c.Member("m_uiCategoryHash", &P::m_uiCategoryHash);
    c.Member("m_uiRallyHash", &P::m_uiRallyHash);
    c.Member("m_uiChecksum", &P::m_uiChecksum);
    c.Member("m_wszCustomDriverTexts", &P::m_wszCustomDriverTexts);
    c.Member("m_uiUnusedHash1", &P::m_uiUnusedHash1);
    c.Member("m_uiTeamHash", &P::m_uiTeamHash);
    c.Member("m_uiVehicleHash", &P::m_uiVehicleHash);
    c.Member("m_uiDay", &P::m_uiDay);
    c.Member("m_uiMonth", &P::m_uiMonth);
    c.Member("m_uiYear", &P::m_uiYear);
    c.Member("m_uiDayOfWeek", &P::m_uiDayOfWeek);
    c.Member("m_uiHour", &P::m_uiHour);
    c.Member("m_uiMinute", &P::m_uiMinute);
    c.Member("m_uiSecond", &P::m_uiSecond);
}

namespace SaveSystem {

uint32_t PhotoInfo::GetChecksumMask() { return uint32_t(QEL_PHOTO_CHECK_MASK); }

uint32_t PhotoInfo::ComputeChecksum(const void* image, size_t size) const
{
    // The ids are combined at 64 bits and then cut: 0x100000005 ^ 0x3 gives 0x100000006, of which
    // 6 stays.
    uint32_t x = uint32_t(m_uiDriverHash ^ m_uiCategoryHash ^ m_uiRallyHash ^ m_uiUnusedHash1);
    x ^= GetChecksumMask();
    // All 50 units count, even those behind a terminator; zero units change nothing.
    for (char16_t unit : m_wszCustomDriverTexts) x ^= uint32_t(unit);
    SHA1 digest;
    if (image && size) digest.Input(image, size);
    uint32_t words[5] = {};
    digest.Result(words);
    return x ^ words[0];
}

} // namespace SaveSystem
