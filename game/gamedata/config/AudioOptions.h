// The player's volumes (0-10) and how early the co-driver calls the notes.
#pragma once
#include <cstdint>

#include "libs/genericlib/Metadata.h"

namespace GameData {

struct AudioOptions {
    // 0 "VERY DELAYED", 1 "DELAYED", 2 "NORMAL", 3 "IN ADVANCE", 4 "IN GREAT ADVANCE".
    enum CoDriverTiming : int32_t {
        kVeryDelayed = 0,
        kDelayed = 1,
        kNormal = 2,
        kInAdvance = 3,
        kInGreatAdvance = 4,
    };

    int32_t m_iMenuSfx = 5;
    int32_t m_iRaceSfx = 5;
    int32_t m_iMusic = 5;
    int32_t m_iCoDriverVol = 5;
    int32_t m_iCoDriverTiming = kVeryDelayed;

    // The timing a name stands for; any other name is "NORMAL".
    static int32_t TimingOfName(const char* name);

    ZUN_METADATA_DECLARE(AudioOptions);
};

} // namespace GameData
