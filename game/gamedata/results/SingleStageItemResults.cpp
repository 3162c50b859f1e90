// Stage records: filled from a race's vehicle results, written back for the result
// screens, folded over the heats of one stage.
#include "game/gamedata/results/SingleStageItemResults.h"

#include "game/gamedata/results/AbsVehicleResults.h"
#include "game/gamedata/results/EventResult.h"
#include "game/gamedata/results/PowerStageItemResults.h"
#include "game/gamedata/results/SuperSingleStageItemResults.h"

namespace GameData {

// Folds in only the retirement flag of the participant's record; the race's times, penalty and
// wreck flag are not taken. Once set, the flag outlasts later races he finishes.
void SingleStageItemResults::Accumulate(const EventResult& result)
{
    const ItemResults* race = result.FindResult(GetParticipant());
    if (race && race->GetTypeDescriptor()->IsA(kSingleStageItemResultsType))
        m_bRetired = m_bRetired || static_cast<const SingleStageItemResults*>(race)->m_bRetired;
    if (m_bRetired) m_LapResults.ResetTimes(true);
}

void SingleStageItemResults::SetFromVehicleResults(const ParticipantId& participant, const ZUN::CObjectId& driver,
                                                   const CAbsVehicleResults& v)
{
    ItemResults::SetFromVehicleResults(participant, driver, v);
    KeepFourSectors();
    m_fPenaltyTime = v.fPenaltyTime;
    // The flags exclude each other: a wreck needs bFinish, a retirement needs its absence. bFinish
    // alone leaves both false, an ordinary classified run.
    m_bWrecked = v.bFinish && v.bWreck;
    m_bRetired = !v.bFinish && !v.bWreck;
    // Returning here keeps the race's times out of a retired record, while the penalty taken above
    // stays.
    if (m_bRetired) {
        m_LapResults.ResetTimes(true);
        return;
    }
    SectorTime sectors[kNumSectors];
    // Set turns a split that is not positive into -1, so 31.5, 0, 40.2, 0 is passed on as 31.5,
    // -1, 40.2, -1.
    for (uint32_t i = 0; i < kNumSectors; ++i) sectors[i].Set(v.fBestPartialTime[i]);
    m_LapResults.SetTimes(sectors, kNumSectors, v.fRaceTime);
}

void SingleStageItemResults::WriteVehicleResults(CAbsVehicleResults& v) const
{
    // The record holds one total and one set of sectors, so lap and race time get the same value,
    // as do partial and best times.
    v.fLapTime = v.fRaceTime = m_LapResults.GetTotalLapTime();
    for (uint32_t i = 0; i < kNumSectors; ++i) {
        // A record loaded with fewer sectors has no time for the missing ones.
        const SectorTime* sector = m_LapResults.GetSector(i);
        v.fPartialLapTime[i] = v.fBestPartialTime[i] = sector ? sector->Get() : SectorTime::kNone;
    }
    if (m_bWrecked) {
        v.SetWreck(false, EXR_WR_BIKE_DAMAGED);
        // Set after SetWreck, so it ends true whatever that call leaves in it.
        v.bFinish = true;
    } else {
        v.bWreck = false;
        v.eWreckReason = EXR_WR_INVALID;
        // A retired record writes bFinish and bWreck both false, which SetFromVehicleResults reads
        // as retired again.
        v.bFinish = !m_bRetired;
    }
    v.fPenaltyTime = m_fPenaltyTime;
}

void SingleStageItemResults::KeepFourSectors()
{
    // Nothing to do (and nothing allocated) unless a saved record was edited by hand.
    if (m_LapResults.GetNumSectors() != kNumSectors || !m_LapResults.GetSector(kNumSectors - 1))
        m_LapResults.SetNumSectors(kNumSectors);
}

void SingleStageItemResults::Clear()
{
    KeepFourSectors();
    m_LapResults.ResetTimes(true);
    m_bRetired = false;
    m_bWrecked = false;
}

void SingleStageItemResults::Reset()
{
    Clear();
    ItemResults::Reset();
}

ItemResults* SingleStageItemResults::Clone() const { return MemNew<SingleStageItemResults>(*this); }

bool SingleStageItemResults::CopyFrom(const ItemResults& other)
{
    // The check is virtual and comes before any write, so a refused record changes nothing. A
    // power stage record accepts any stage record, so the cast goes no further than the shared
    // base.
    if (!CanCopyFrom(other)) return false;
    const auto& stage = static_cast<const SingleStageItemResults&>(other);
    m_fPenaltyTime = stage.m_fPenaltyTime;
    // Assigning keeps this record's sector storage when the counts match: no allocation.
    m_LapResults = stage.m_LapResults;
    m_bRetired = stage.m_bRetired;
    m_bWrecked = stage.m_bWrecked;
    return CopyBaseFrom(other);
}

// Without its own override a copy would be a plain stage record and report that class from
// GetTypeDescriptor.
ItemResults* SuperSingleStageItemResults::Clone() const { return MemNew<SuperSingleStageItemResults>(*this); }

// A rally notes the power stage place only for exactly this class, so a copy must keep it.
ItemResults* PowerStageItemResults::Clone() const { return MemNew<PowerStageItemResults>(*this); }

ZUN_METADATA_DEFINE(SingleStageItemResults, "GameData::SingleStageItemResults")
{
    c.Parent<ItemResults>().StructId(StructIdOf(kSingleStageItemResultsType));
    c.Member("LapResults", &SingleStageItemResults::m_LapResults);
    c.Member("Retired", &SingleStageItemResults::m_bRetired);
    c.Member("PenaltyTime", &SingleStageItemResults::m_fPenaltyTime);
    c.Action("OnPostLoad", &SingleStageItemResults::KeepFourSectors);
}

ZUN_METADATA_DEFINE(SuperSingleStageItemResults, "GameData::SuperSingleStageItemResults")
{
    c.Parent<SingleStageItemResults>().StructId(StructIdOf(kSuperSingleStageItemResultsType));
    c.Member("Fake", &SuperSingleStageItemResults::m_iFake).NotSaved();
}

ZUN_METADATA_DEFINE(PowerStageItemResults, "GameData::PowerStageItemResults")
{
    c.Parent<SingleStageItemResults>().StructId(StructIdOf(kPowerStageItemResultsType));
    c.Member("fakeprop", &PowerStageItemResults::m_szFakeprop).NotSaved();
}

} // namespace GameData
