// What a saved photo says of itself beside its images: driver, category, rally, team and
// vehicle ids, the custom driver's texts, date and time, and a check value over the record
// and the upload image, so that the online upload refuses a photo whose package was
// altered. The save side and the upload check both compute it here.
#pragma once
#include <cstddef>
#include <cstdint>

#include "libs/genericlib/MetadataRegistration.h"

namespace SaveSystem {

struct PhotoInfo {
    static constexpr size_t kCustomDriverUnits = 50;

    uint64_t m_uiDriverHash = 0;
    uint64_t m_uiCategoryHash = 0;
    uint64_t m_uiRallyHash = 0;
    uint32_t m_uiChecksum = 0;
    // For a player-made driver three texts joined by single spaces, else two spaces.
    char16_t m_wszCustomDriverTexts[kCustomDriverUnits] = {};
    // Bit 0: the photo was taken without the high-detail settings (not fit for upload).
    uint64_t m_uiUnusedHash1 = 0;
    uint64_t m_uiTeamHash = 0;
    uint64_t m_uiVehicleHash = 0;
    uint8_t m_uiDay = 1;
    uint8_t m_uiMonth = 1;
    uint16_t m_uiYear = 1900;
    uint8_t m_uiDayOfWeek = 0;
    uint8_t m_uiHour = 0;
    uint8_t m_uiMinute = 0;
    uint8_t m_uiSecond = 0;

    // The program's check mask (a build setting, QEL_PHOTO_CHECK_MASK).
    static uint32_t GetChecksumMask();
    // The low 32 bits of the driver, category, rally and detail ids, the mask, each custom
    // driver code unit and the first word of the SHA-1 digest of the image (of no bytes
    // when there is none), combined by exclusive or.
    uint32_t ComputeChecksum(const void* image, size_t size) const;

    ZUN_METADATA_DECLARE(PhotoInfo);
};

} // namespace SaveSystem
