// A championship's record folds each ranked rally into the participant's points.
#include "game/gamedata/results/ChampItemResults.h"

#include "game/gamedata/results/EventResult.h"
#include "game/gamedata/results/RallyItemResults.h"
#include "libs/db/Queries.h"

namespace GameData {

namespace {
const ZUN::CObjectId kChampionshipTable("Championship");
const ZUN::CObjectId kPowerStageTable("PowerStage");
} // namespace

int32_t PointsForPosition(const ZUN::CObjectId& tableId, int32_t position)
{
    // A negative position reads as past the items.
    int32_t points = position < 0 ? -1 : DB::GetPointsForPosition(tableId, uint32_t(position));
    return points == -1 ? DB::GetPointsTableFallback(tableId) : points;
}

void ChampItemResults::Accumulate(const EventResult& rally)
{
    const int32_t position = rally.FindResultIndex(GetParticipant());
    const ItemResults* item = rally.FindResult(GetParticipant());
    if (!item) return;
    // Only a rally record carries a retirement and a power-stage place.
    const RallyItemResults* record = IsExactly(*item, kRallyItemResultsType)
                                         ? static_cast<const RallyItemResults*>(item)
                                         : nullptr;
    if (record && record->IsRetired()) {
        Points += DB::GetPointsTableRetirePoints(kChampionshipTable);
        return;
    }
    // A rally without a power stage leaves the place 0: the lookup of -1 gives the default.
    const int32_t powerStagePosition = record ? record->GetPowerStagePosition() : 0;
    Points += PointsForPosition(kChampionshipTable, position) +
              PointsForPosition(kPowerStageTable, powerStagePosition - 1);
}

void ChampItemResults::Reset()
{
    ItemResults::Reset();
    Clear();
}

ItemResults* ChampItemResults::Clone() const { return MemNew<ChampItemResults>(*this); }

bool ChampItemResults::CopyFrom(const ItemResults& other)
{
    if (!CanCopyFrom(other)) return false;
    Points = static_cast<const ChampItemResults&>(other).Points;
    return CopyBaseFrom(other);
}

ZUN_METADATA_DEFINE(ChampItemResults, "GameData::ChampItemResults")
{
    c.Parent<ItemResults>().StructId(StructIdOf(kChampItemResultsType));
    c.Member("Points", &ChampItemResults::Points);
}

} // namespace GameData
