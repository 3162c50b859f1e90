// An online race's participant record: taken from the race, ranked, and sent as a row.
#include "game/gamedata/online/OLSingleStageItemResult.h"

#include <cmath>

#include "game/gamedata/results/AbsVehicleResults.h"
#include "libs/db/Pilot.h"
#include "libs/db/Queries.h"
#include "libs/db/VehicleRecords.h"
#include "libs/network/base/BitStream.h"

namespace GameData {

namespace {

constexpr float kSameDistance = 0.00001f;

uint64_t IdBits(const ZUN::CObjectId& id) { return id.Get64(); }

} // namespace

ItemResults* OLSingleStageItemResult::Clone() const { return MemNew<OLSingleStageItemResult>(*this); }

bool OLSingleStageItemResult::CopyFrom(const ItemResults& other)
{
    // The type check has to come first: it makes the cast valid, and a copy refused here leaves
    // this record untouched.
    if (!CanCopyFrom(other)) return false;
    const auto& o = static_cast<const OLSingleStageItemResult&>(other);
    m_LapResults = o.m_LapResults;
    m_Player = o.m_Player;
    m_bFinished = o.m_bFinished;
    m_fDistanceRun = o.m_fDistanceRun;
    return CopyBaseFrom(other);
}

void OLSingleStageItemResult::SetFromOnlineVehicleResults(const ParticipantId&, const ZUN::CObjectId&,
                                                          const CAbsVehicleResults& v, int32_t lapCount,
                                                          bool sectorSource)
{
    SectorTime sectors[4];
    for (int k = 0; k < 4; ++k) sectors[k].Set(sectorSource ? v.fLapTimeHistory[k] : v.fPartialRaceTime[k]);
    // With a lap count of 1, a car whose counter is still 0 gets kNone as its total, while its
    // sector times and distance are taken all the same.
    m_LapResults.SetTimes(sectors, 4, v.iLap == lapCount ? v.fRaceTime : SectorTime::kNone);
    m_LapResults.SetDistanceToEnd(v.fRealDistanceFromEnd);
    // The flag is true for a dropped-out player too, so it does not prove that he reached the end;
    // RanksBefore goes by HasFinished and the disconnected bit instead.
    m_bFinished = v.bDisconnected ? true : v.bFinish;
    m_fDistanceRun = v.fDistanceRun;
    m_Player.m_bDisconnected = v.bDisconnected;
}

void OLSingleStageItemResult::WriteToStream(NET::BitStream& stream, const OLParticipantKey* participants,
                                            uint32_t count) const
{
    const OLParticipantKey key = GetParticipantKey();
    uint32_t index = 0;
    while (index < count && participants[index] != key) ++index;
    // The search leaves index equal to count for an unlisted participant, which ReadFromStream
    // turns into the empty key. Both ends need the same list in the same order, and 10 bits hold
    // values up to 1023.
    stream.WriteUInt32Bits(index, 10);
    stream.WriteBool(m_Player.m_bDisconnected);
    // A missing car or driver goes out as id 0, so the row keeps its fixed length.
    stream.WriteUInt64Bits(m_Player.m_pCar ? IdBits(m_Player.m_pCar->GetId()) : 0, 64);
    stream.WriteUInt64Bits(m_Player.m_pDriver ? IdBits(m_Player.m_pDriver->GetId()) : 0, 64);
    stream.WriteFloat(m_LapResults.GetTotalLapTime());
    stream.WriteFloat(m_LapResults.GetDistanceToEnd());
}

bool OLSingleStageItemResult::ReadFromStream(NET::BitStream& stream, const OLParticipantKey* participants,
                                             uint32_t count, const char** reason)
{
    // The fields go to locals first, in the order WriteToStream wrote them, so a row refused below
    // changes no member.
    uint32_t index = stream.ReadUInt32Bits(10);
    bool disconnected = stream.ReadBool();
    uint64_t car = stream.ReadUInt64Bits(64);
    uint64_t driver = stream.ReadUInt64Bits(64);
    float total = stream.ReadFloat();
    float distanceToEnd = stream.ReadFloat();
    if (stream.ReadFailed()) {
        if (reason) *reason = "the result row ends early";
        return false;
    }
    // A NaN time compares unequal yet never smaller, which would leave RanksBefore without an
    // order between two rows.
    if (!std::isfinite(total) || !std::isfinite(distanceToEnd)) {
        if (reason) *reason = "a result row's time or distance is not a finite number";
        return false;
    }
    const OLParticipantKey key = index < count ? participants[index] : OLParticipantKey{};
    m_Player.m_uiPlayerId = key.m_uiHash;
    m_Player.m_uiParticipantType = key.m_uiType;
    m_Player.m_bDisconnected = disconnected;
    // Only ids travel; the pointers are looked up in the local database.
    m_Player.m_pCar = DB::FindVehicle(ZUN::CObjectId::FromHash(car));
    m_Player.m_pDriver = DB::FindPilot(ZUN::CObjectId::FromHash(driver));
    m_LapResults.SetTotalLapTime(total);
    m_LapResults.SetDistanceToEnd(distanceToEnd);
    return true;
}

bool OLSingleStageItemResult::SkipRow(NET::BitStream& stream, const char** reason)
{
    // The two times are the row's last 64 bits.
    constexpr uint32_t kTimesAt = kRowBits - 64;
    // The cursor counts bits. Index, flag and two ids take 10 + 1 + 64 + 64 = 139, so a row
    // starting at bit 50 has its times at bit 189 and ends at 253, where the next row begins.
    const uint32_t start = stream.GetCursor();
    if (stream.ReadFailed() || !stream.SetCursor(start + kTimesAt)) {
        if (reason) *reason = "the result row ends early";
        return false;
    }
    const float total = stream.ReadFloat();
    const float distanceToEnd = stream.ReadFloat();
    if (stream.ReadFailed()) {
        if (reason) *reason = "the result row ends early";
        return false;
    }
    if (!std::isfinite(total) || !std::isfinite(distanceToEnd)) {
        if (reason) *reason = "a result row's time or distance is not a finite number";
        return false;
    }
    return true;
}

bool OLSingleStageItemResult::HasFinished() const
{
    // Uses only the two values a row carries, so it works for received records as well;
    // m_bFinished is not sent. A distance of exactly 0 counts as finished.
    return m_LapResults.HasTotal() && !(m_LapResults.GetDistanceToEnd() > 0.0f);
}

bool OLSingleStageItemResult::RanksBefore(const OLSingleStageItemResult& a, const OLSingleStageItemResult& b)
{
    const bool aOut = a.m_Player.m_bDisconnected, bOut = b.m_Player.m_bDisconnected;
    // Just one of the two is out, so a comes first exactly when that one is b.
    if (aOut != bOut) return bOut;
    const bool aDone = a.HasFinished(), bDone = b.HasFinished();
    if (aDone != bDone) return aDone;
    if (aDone) {
        const float ta = a.m_LapResults.GetTotalLapTime(), tb = b.m_LapResults.GetTotalLapTime();
        if (ta != tb) return ta < tb;
    } else {
        const float da = a.m_LapResults.GetDistanceToEnd(), db = b.m_LapResults.GetDistanceToEnd();
        // With neither finished, 120.5 to go ranks before 340.0; a gap below kSameDistance falls
        // through to the key.
        if (!(std::fabs(da - db) < kSameDistance)) return da < db;
    }
    return a.GetParticipantKey() < b.GetParticipantKey();
}

} // namespace GameData
