// The names under which the online statistics are stored and reported, turned into field,
// key and table ids through the competition tables' description (the reader's ruleset):
// "STAT_<statistic>_<category>" fields of the player table, "KEY_<name>_<category>" report
// keys, the category keys, the stage and track keys, and the ghost tables with their time
// fields. An unknown name gives 0 (field or key) or -1 (table), as does a missing description.
#pragma once
#include <cstdint>
#include <string>

namespace ONLINE {

namespace StatKeys {

// The category's name in statistic and key names, from the database category's name (null
// for none): "ALL" for none, "ACADEMY" for "QEL_Academy", "GROUPB" for "QEL_GROUP_B", the name
// itself for "QEL", "PQEL", "SQEL" and "SAFARI", and "QEL" for any other.
const char* GetCategoryName(const char* category);
// The database key of the service's category whose folded id (`CObjectId::Hash32`) that is
// ("QEL", "SQEL" ...); null for none of them.
const char* FindCategoryKey(uint32_t fold);

int32_t GetStatId(const char* category, const char* statistic);
int32_t GetKeyId(const char* category, const char* name);
int32_t GetKeyIdByName(const char* name);
// "KEY_G_CATEGORY_<category name>", "QEL" for none and unknown ones.
int32_t GetCategoryKeyId(const char* category);

// "<rally>_<track>" for a track of a known rally (rally given), else the track's name.
std::string GetStageName(const char* rally, const char* track);
int32_t GetRallyKeyId(const std::string& stageName);
int32_t GetTrackKeyId(const std::string& stageName);
// The ghost table of a rally ("GHOST_<rally>", by alias).
int32_t GetGhostTableId(const char* rally);
// "TIME_<track>" and "TIME_<track>_CLIP" in that table.
int32_t GetTimeStatId(const char* track, int32_t tableId);
int32_t GetClipStatId(const char* track, int32_t tableId);

// A value held within [min, max] (unsigned comparisons); with reject, one outside gives 0.
uint32_t Clamp(uint32_t value, uint32_t min, uint32_t max, bool reject);
// The same for a float: 0 when negative, else its truncated integer held as above.
uint32_t Clamp(float value, uint32_t min, uint32_t max, bool reject);

} // namespace StatKeys

} // namespace ONLINE
