// Names of the online statistics and their ids in the competition tables' description.
#include "libs/onlinelib/StatKeys.h"

#include <cstdio>
#include <cstring>

#include "libs/genericlib/ObjectId.h"
#include "libs/network/service/GS_Stats.h"
#include "libs/network/statistics/AtlasRuleset.h"

namespace ONLINE {

namespace StatKeys {

namespace {

// Fetched anew for each lookup, because loading the description again installs another ruleset.
// Null until one is set, so each caller tests it before use.
const NET::AtlasRuleset* Ruleset() { return NET::CGS_Stats::GetRuleset(); }

// Names are built in a 128-byte buffer (time names in 64 bytes); a longer one is cut.
std::string Format(const char* format, const char* a, const char* b = nullptr, size_t size = 128)
{
    // The cut keeps room for the terminator: 127 characters at most, or 63 for the time names. A
    // null first name is written as an empty one.
    char buffer[128];
    if (size > sizeof buffer) size = sizeof buffer;
    // The second name decides how many arguments are passed, so a format with two places needs a
    // non-null one.
    if (b)
        std::snprintf(buffer, size, format, a ? a : "", b);
    else
        std::snprintf(buffer, size, format, a ? a : "");
    return buffer;
}

int32_t PlayerStatId(const std::string& name)
{
    const NET::AtlasRuleset* ruleset = Ruleset();
    if (!ruleset) return 0;
    const NET::AtlasTable* table = ruleset->FindPresetPlayerTable();
    return table ? table->GetStatId(name.c_str()) : 0;
}

int32_t TableStatId(const std::string& name, int32_t tableId)
{
    const NET::AtlasRuleset* ruleset = Ruleset();
    return ruleset ? ruleset->GetStatId(tableId, name.c_str()) : 0;
}

} // namespace

// The service's categories: the database key and the name its keys and statistics use.
constexpr const char* kCategoryNames[][2] = {{"QEL", "QEL"},         {"PQEL", "PQEL"},       {"SQEL", "SQEL"},
                                             {"QEL_Academy", "ACADEMY"}, {"QEL_GROUP_B", "GROUPB"}, {"SAFARI", "SAFARI"}};

// The match is exact and case-sensitive on the database key, so passing "ACADEMY", already a
// converted name, gives "QEL".
const char* GetCategoryName(const char* category)
{
    if (!category) return "ALL";
    for (const auto& entry : kCategoryNames)
        if (std::strcmp(category, entry[0]) == 0) return entry[1];
    return "QEL";
}

// Hashes each key in turn and returns the database key, not the converted name, so the result can
// go straight into GetCategoryName.
const char* FindCategoryKey(uint32_t fold)
{
    for (const auto& entry : kCategoryNames)
        if (ZUN::CObjectId(entry[0]).Hash32() == fold) return entry[0];
    return nullptr;
}

// The statistic comes before the category: "QEL_Academy" with "WINS" looks up "STAT_WINS_ACADEMY"
// in the preset player table.
int32_t GetStatId(const char* category, const char* statistic)
{
    return PlayerStatId(Format("STAT_%s_%s", statistic, GetCategoryName(category)));
}

int32_t GetKeyId(const char* category, const char* name)
{
    return GetKeyIdByName(Format("KEY_%s_%s", name, GetCategoryName(category)).c_str());
}

int32_t GetKeyIdByName(const char* name)
{
    const NET::AtlasRuleset* ruleset = Ruleset();
    return ruleset ? ruleset->GetKeyId(name) : 0;
}

int32_t GetCategoryKeyId(const char* category)
{
    // Null is caught here because GetCategoryName would turn it into "ALL", while the category key
    // uses "QEL".
    const char* name = category ? GetCategoryName(category) : "QEL";
    return GetKeyIdByName(Format("KEY_G_CATEGORY_%s", name).c_str());
}

std::string GetStageName(const char* rally, const char* track)
{
    // A rally with a null track still gives the underscore, as in "RALLY_"; with both null the
    // name is empty.
    return rally ? Format("%s_%s", rally, track ? track : "") : Format("%s", track);
}

int32_t GetRallyKeyId(const std::string& stageName)
{
    return GetKeyIdByName(Format("KEY_G_RALLY_%s", stageName.c_str()).c_str());
}

int32_t GetTrackKeyId(const std::string& stageName)
{
    return GetKeyIdByName(Format("KEY_TRACK_%s", stageName.c_str()).c_str());
}

int32_t GetGhostTableId(const char* rally)
{
    const NET::AtlasRuleset* ruleset = Ruleset();
    // Missing tables give -1, not 0, and the time-attack reader stops building its request on any
    // negative id.
    return ruleset ? ruleset->GetTableIdByAlias(Format("GHOST_%s", rally).c_str()) : -1;
}

int32_t GetTimeStatId(const char* track, int32_t tableId)
{
    return TableStatId(Format("TIME_%s", track, nullptr, 64), tableId);
}

int32_t GetClipStatId(const char* track, int32_t tableId)
{
    // The limit of 63 characters leaves 53 for the track if "_CLIP" is to stay whole.
    return TableStatId(Format("TIME_%s_CLIP", track, nullptr, 64), tableId);
}

uint32_t Clamp(uint32_t value, uint32_t min, uint32_t max, bool reject)
{
    // With bounds 10 and 20, 7 gives 10, or 0 under reject; a rejected value therefore looks the
    // same as a real 0.
    if (value < min) return reject ? 0 : min;
    if (value > max) return reject ? 0 : max;
    return value;
}

uint32_t Clamp(float value, uint32_t min, uint32_t max, bool reject)
{
    // Written as a negated test so that NaN also gives 0. This 0 is returned even when min is
    // higher and reject is off.
    if (!(value >= 0.0f)) return 0;
    // 4294967040 is the largest float below 2^32; converting anything beyond the integer's range
    // is undefined, so it is replaced by the maximum first. 12.9 becomes 12.
    const uint32_t whole = value >= 4294967040.0f ? 0xFFFFFFFFu : uint32_t(value);
    return Clamp(whole, min, max, reject);
}

} // namespace StatKeys

} // namespace ONLINE
