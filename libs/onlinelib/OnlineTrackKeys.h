// The texts under which a stage is reported to the online service (a hosted match's
// "mapname"): "<rally>_<stage>" by their online names, the stage's name alone when no rally
// runs it, and two fixed texts for no stage at all.
#pragma once
#include <cstdint>
#include <string>

namespace ONLINE {

// A match without a stage ("track" at -1).
inline constexpr const char* kUndefinedTrackKey = "UNDEF";
// The random stage, or a stage neither the database nor the online table knows.
inline constexpr const char* kUndefinedStageKey = "UNDEFINED STAGE";

// The key of a stage by its folded id. Its rally is the first available rally that runs it,
// else the online table's rally that lists it.
std::string MakeTrackKey(int32_t track);

} // namespace ONLINE
