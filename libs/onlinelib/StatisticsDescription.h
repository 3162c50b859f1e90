// The process-wide description of the competition statistics ("Data/AtlasRuleset.xml"), loaded
// once when the online manager is made: the statistics readers and the race-end report find
// their tables, fields and keys through it.
#pragma once
#include <cstdint>
#include <string>

namespace NET {
class AtlasRuleset;
}

namespace ONLINE {

constexpr const char* kStatisticsDescriptionFile = "Data/AtlasRuleset.xml";

// Loads the file into the process-wide description (emptied first), hands it to the
// statistics readers and the report writer, and remembers the player and game table ids.
// False, with the reason, when the file was refused; the ids are then -1 and every read
// fails as a read.
bool LoadStatisticsDescription(const char* path = kStatisticsDescriptionFile, std::string* error = nullptr);
const NET::AtlasRuleset& GetStatisticsDescription();
// The ghost table of a rally or content pack: a copy of the ghost template (the table whose
// alias is "GHOST_DLCTABLE") named "GHOST_<name>". Nothing, and false, when a table of that
// name or alias stands already, the template is missing or the name is empty.
bool AddGhostTable(const std::string& name);
int32_t GetStatisticsPlayerTableId();
int32_t GetStatisticsGameTableId();

} // namespace ONLINE
