// The career tables sized and filled from the database's career lists.
#include "game/gamedata/career/CareerTableSetup.h"

#include "game/gamedata/career/PropertyTableNewUpgrade.h"
#include "game/gamedata/career/TPropertyTableDBExtension.h"
#include "libs/db/CareerQueries.h"

namespace GameData {

// Row i stands for database sponsor i. A null sponsor still keeps its row, with 0 experience and
// no item id, so the later rows stay aligned with the database order.
void BuildSponsorProgressionTable(TPropertyTableDBExtension& table)
{
    const ZUN::CObjectId sponsorXp("SponsorXP");
    const int32_t sponsors = int32_t(DB::GetCareerSponsorCount());
    table.Init(sponsors, 1);
    table.AddColumn(0, sponsorXp, 0);
    for (int32_t i = 0; i < sponsors; ++i) {
        const DB::CareerSponsor* sponsor = DB::GetCareerSponsor(size_t(i));
        const int32_t xp = sponsor ? DB::GetCareerSponsorLevelXp(sponsor->m_iInitialLevel) : 0;
        table.SetValue(sponsorXp, i, unsigned(xp));
        if (sponsor) table.SetItemId(i, sponsor->GetId());
    }
}

// Walks each category's listed upgrade sets and keeps a running maximum; null categories and set
// ids that resolve to nothing are skipped. Level counts of 3, 5 and 4 give 5, and with no usable
// set the result stays 0.
int32_t GetLargestUpgradeLevelCount()
{
    int32_t largest = 0;
    for (size_t c = 0; c < DB::GetCareerCategoryUpgradeCount(); ++c) {
        const DB::CareerCategoryUpgrade* category = DB::GetCareerCategoryUpgrade(c);
        if (!category) continue;
        for (const ZUN::CObjectId& setId : category->m_aUpgrades) {
            const DB::CareerUpgradeLevels* set = DB::FindCareerUpgradeLevel(setId);
            if (!set) continue;
            // The category's levels of that upgrade: those of its first set for it.
            const int32_t levels = DB::GetCareerUpgradeMaxLevel(category->m_oCategory, set->m_oUpgrade);
            if (levels > largest) largest = levels;
        }
    }
    return largest;
}

// The level dimension is the largest count over all categories, so an upgrade with fewer levels
// leaves the rest of its range unused. Null vehicles or upgrades get no id but still occupy their
// index.
void BuildNewUpgradeTable(PropertyTableNewUpgrade& table)
{
    const int32_t upgrades = int32_t(DB::GetCareerUpgradeCount());
    const int32_t vehicles = int32_t(DB::GetCareerVehicleCount());
    table.Init(vehicles, upgrades, GetLargestUpgradeLevelCount());
    for (int32_t v = 0; v < vehicles; ++v)
        if (const DB::CareerVehicle* vehicle = DB::GetCareerVehicle(size_t(v))) table.SetVehicleId(v, vehicle->GetId());
    for (int32_t i = 0; i < upgrades; ++i)
        if (const DB::CareerUpgrade* upgrade = DB::GetCareerUpgrade(size_t(i))) table.SetUpgradeId(i, upgrade->m_oId);
}

} // namespace GameData
