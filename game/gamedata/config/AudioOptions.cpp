// The reflected audio options and the co-driver timing names.
#include "game/gamedata/config/AudioOptions.h"

#include <cstring>

namespace GameData {

// The strings are the names under which reflection knows the members, so renaming a member in the
// code must leave them as they are.
ZUN_METADATA_DEFINE(AudioOptions, "GameData::AudioOptions")
{
    c.Member("MenuSfx", &AudioOptions::m_iMenuSfx);
    c.Member("RaceSfx", &AudioOptions::m_iRaceSfx);
    c.Member("Music", &AudioOptions::m_iMusic);
    c.Member("CoDriverVol", &AudioOptions::m_iCoDriverVol);
    c.Member("CoDriverTiming", &AudioOptions::m_iCoDriverTiming);
}

// The comparison is exact and case-sensitive: "DELAYED" gives 1, while "delayed" matches nothing
// and gives 2, as does a null name.
int32_t AudioOptions::TimingOfName(const char* name)
{
    static const struct {
        const char* name;
        int32_t timing;
    } kTimings[] = {{"IN GREAT ADVANCE", kInGreatAdvance},
                    {"IN ADVANCE", kInAdvance},
                    {"NORMAL", kNormal},
                    {"DELAYED", kDelayed},
                    {"VERY DELAYED", kVeryDelayed}};
    if (name)
        for (const auto& t : kTimings)
            if (std::strcmp(name, t.name) == 0) return t.timing;
    return kNormal;
}

} // namespace GameData
