// A rally's record folds each finished stage into the participant's total time.
#include "game/gamedata/results/RallyItemResults.h"

#include "game/gamedata/results/AbsVehicleResults.h"
#include "game/gamedata/results/EventResult.h"
#include "game/gamedata/results/SingleStageItemResults.h"
#include "libs/db/Queries.h"

namespace GameData {

namespace {

// Sums in double, as the totals of a long rally would drift in float.
float Add(float total, double seconds) { return float(double(total) + seconds); }

const SingleStageItemResults* AsStage(const ItemResults* item)
{
    return item && item->GetTypeDescriptor()->IsA(kSingleStageItemResultsType)
               ? static_cast<const SingleStageItemResults*>(item)
               : nullptr;
}

// The time a wreck is charged: the slowest classified time behind the stage winner (the
// stage comes ranked: classified by time, then wrecked, then retired), or an hour when no
// one behind the winner was classified.
double ReferenceTime(const EventResult& stage)
{
    for (uint32_t i = stage.GetCount(); i-- > 1;) {
        const SingleStageItemResults* record = AsStage(stage.GetResult(i));
        if (record && !record->IsRetired() && !record->IsWrecked())
            return record->GetLapResults().GetTotalLapTime();
    }
    return RallyItemResults::kNoReferenceTime;
}

} // namespace

void RallyItemResults::Accumulate(const EventResult& stage)
{
    const SingleStageItemResults* record = AsStage(stage.FindResult(GetParticipant()));
    if (!record) return;
    if (record->IsWrecked()) {
        m_TotalTime = Add(m_TotalTime, ReferenceTime(stage));
        const DB::VehicleDamageConfig* damage = DB::GetDamageConfig();
        m_TotalTime = Add(m_TotalTime, damage ? damage->m_fWreckedVehiclePenalty : 0.0f);
    } else {
        // A retired record's time is -1 and is added like any other.
        m_TotalTime = Add(m_TotalTime, record->GetLapResults().GetTotalLapTime());
        m_TotalTime = Add(m_TotalTime, record->GetPenaltyTime());
    }
    m_bRetired = m_bRetired || record->IsRetired();
    if (IsExactly(*record, kPowerStageItemResultsType))
        PowerStagePosition = stage.FindResultIndex(GetParticipant()) + 1;
}

void RallyItemResults::WriteVehicleResults(CAbsVehicleResults& vehicleResults) const
{
    vehicleResults.fRaceTime = m_TotalTime;
}

void RallyItemResults::Clear()
{
    m_TotalTime = 0.0f;
    m_bRetired = false;
}

void RallyItemResults::Reset()
{
    ItemResults::Reset();
    Clear();
}

ItemResults* RallyItemResults::Clone() const { return MemNew<RallyItemResults>(*this); }

bool RallyItemResults::CopyFrom(const ItemResults& other)
{
    if (!CanCopyFrom(other)) return false;
    const auto& rally = static_cast<const RallyItemResults&>(other);
    m_bRetired = rally.m_bRetired;
    m_TotalTime = rally.m_TotalTime;
    PowerStagePosition = rally.PowerStagePosition;
    return CopyBaseFrom(other);
}

ZUN_METADATA_DEFINE(RallyItemResults, "GameData::RallyItemResults")
{
    c.Parent<ItemResults>().StructId(StructIdOf(kRallyItemResultsType));
    c.Member("m_TotalTime", &RallyItemResults::m_TotalTime);
    c.Member("m_bRetired", &RallyItemResults::m_bRetired);
}

} // namespace GameData
