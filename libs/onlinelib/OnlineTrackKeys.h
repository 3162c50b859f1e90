// The texts under which a stage is reported to the online service (a hosted match's
// "mapname"): "<rally>_<stage>" by their online names, the stage's name alone when no rally
// runs it, and two fixed texts for no stage at all.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace ONLINE {

// A match without a stage ("track" at -1).
inline constexpr const char* kUndefinedTrackKey = "UNDEF";
// The random stage, or a stage neither the database nor the online table knows.
inline constexpr const char* kUndefinedStageKey = "UNDEFINED STAGE";

// The key of a stage by its folded id. Its rally is the first available rally that runs it,
// else the one the online table gives it.
std::string MakeTrackKey(int32_t track);

// Fills the process's key table again (main thread; after the statistics description is
// loaded and whenever the online content table arrives): every stage of the installed
// content packs' rallies as "<rally>_<stage>", the two fixed texts, then every stage of the
// online table under its key unless the text is taken. Each of those rallies, and each
// rally of the online table, gets its ghost table (AddGhostTable) when it has none.
void RebuildTrackKeys();
// The folded stage id of a key; 0 for a text the table does not hold (which is not entered:
// the texts come from other machines' matches).
int32_t FindTrackByKey(std::string_view key);
size_t GetTrackKeyCount();
// Empties the table until the next rebuild (a session of tests starts from none).
void ClearTrackKeys();

} // namespace ONLINE
