// How a new career sizes and fills two of its tables from the database: the sponsors'
// experience and the new-upgrade flags of the career cars. The career configuration calls
// them when it is built from the database, before a saved career is loaded into it.
#pragma once
#include <cstdint>

namespace GameData {

class PropertyTableNewUpgrade;
class TPropertyTableDBExtension;

// "SponsorProgressionTable": one row per career sponsor and one column, "SponsorXP", in
// which each sponsor starts with the experience of the sponsor level it starts at (0 when
// the level list has no such level).
void BuildSponsorProgressionTable(TPropertyTableDBExtension& table);

// The most levels any category offers of any upgrade it lists: the highest level number of
// each category's level set of each upgrade, over every category-upgrade record.
int32_t GetLargestUpgradeLevelCount();

// "NewUpgradeTable": career cars × career upgrades × the largest level count, every flag
// cleared; upgrade i is career upgrade i of the database.
void BuildNewUpgradeTable(PropertyTableNewUpgrade& table);

} // namespace GameData
