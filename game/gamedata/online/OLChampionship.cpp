// The online series: storing races, standings, totals, and its stream form.
#include "game/gamedata/online/OLChampionship.h"

#include <algorithm>

#include "game/gamedata/results/EventResult.h"
#include "libs/db/ChampionshipPoints.h"
#include "libs/db/OnlineConfig.h"
#include "libs/db/Queries.h"
#include "libs/network/base/BitStream.h"

namespace GameData {

namespace {

// A time at or past an hour is no race time: the best time starts there.
constexpr float kNoBestTime = 3600.0f;

// Stable and allocation-free; the lists hold at most 16 entries.
template <typename T, typename Before>
void InsertionSort(T* items, uint32_t count, Before before)
{
    // Lists of zero or one entry skip the loop. Before must be strict: if it answered true for
    // equal entries, they would be swapped and the sort would no longer be stable.
    for (uint32_t i = 1; i < count; ++i)
        for (uint32_t j = i; j > 0 && before(items[j], items[j - 1]); --j) std::swap(items[j], items[j - 1]);
}

bool ByPoints(const OLStanding& a, const OLStanding& b)
{
    // More points come first. The key breaks ties, so the order of equal players doesn't depend on
    // the order in which they were passed in.
    if (a.m_iPoints != b.m_iPoints) return a.m_iPoints > b.m_iPoints;
    return a.GetKey() < b.GetKey();
}

bool ByTotalTime(const OLStanding& a, const OLStanding& b)
{
    if (a.m_fTotalTime != b.m_fTotalTime) return a.m_fTotalTime < b.m_fTotalTime;
    // Equal totals keep the order of the previous race's snapshot; the key settles what is still
    // equal, as in the first race, where every previous place is 0.
    if (a.m_uiPreviousPlace != b.m_uiPreviousPlace) return a.m_uiPreviousPlace < b.m_uiPreviousPlace;
    return a.GetKey() < b.GetKey();
}

void FillFrom(OLChampionship::Standings& standings, const OLPlayerData* players, uint32_t count)
{
    // The count is cut to the array's size before anything is copied. Each entry is replaced
    // whole, so sums from an earlier rebuild can't leak into the new one.
    standings.m_uiCount = std::min(count, OLChampionship::kMaxParticipants);
    for (uint32_t i = 0; i < standings.m_uiCount; ++i) standings.m_aEntries[i] = OLStanding{0, 0.0f, 16, 0, players[i]};
}

void WriteDescription(NET::BitStream& stream, const OLRaceDescription& d)
{
    // Two 64-bit hashes in this order; ReadDescription must read them in the same order and width.
    stream.WriteUInt64Bits(d.m_oTrack.Get64(), 64);
    stream.WriteUInt64Bits(d.m_oSecond.Get64(), 64);
}

OLRaceDescription ReadDescription(NET::BitStream& stream)
{
    OLRaceDescription d;
    d.m_oTrack = ZUN::CObjectId::FromHash(stream.ReadUInt64Bits(64));
    d.m_oSecond = ZUN::CObjectId::FromHash(stream.ReadUInt64Bits(64));
    return d;
}

} // namespace

void OLChampionship::Reset()
{
    m_uiPointsRule = kRuleChampionship;
    // -1 means no race has begun; the first AdvanceRace brings it to race 0.
    m_iCurrentRace = -1;
    m_uiValue = 0;
    // Setting the counts to 0 is enough to empty the blocks, since readers stop at the count; the
    // old rows stay in memory and are overwritten later.
    for (RaceBlock& r : m_aRaces) r.m_uiCount = 0;
    // The descriptions aren't cleared here. With the count at 0, Setup and GrowRaceCount blank
    // every description they bring back into range.
    m_uiRaceCount = 0;
    m_Standings.m_uiCount = 0;
    for (Standings& s : m_aSnapshots) s.m_uiCount = 0;
    m_uiSnapshotCount = 0;
    m_uiParticipantCount = 0;
    m_bResultsChanged = false;
    m_bDecided = false;
}

void OLChampionship::SetLocalParticipant(uint64_t playerId)
{
    // Reset leaves the local key alone, so the key set here lasts through later resets until it is
    // set again.
    Reset();
    m_LocalParticipant = OLParticipantKey{playerId, 0};
}

void OLChampionship::Setup(uint32_t raceCount, uint32_t value, bool clearDescriptions, uint32_t pointsRule)
{
    m_uiPointsRule = pointsRule;
    raceCount = std::min(raceCount, kMaxRaces);
    // Only races that are new to the series get blank descriptions; those already counted keep
    // theirs unless clearDescriptions is set. Going from 3 races to 5 blanks indexes 3 and 4.
    for (uint32_t i = m_uiRaceCount; i < raceCount; ++i) m_aDescriptions[i] = OLRaceDescription();
    // Rows of races past the new end are dropped, while results of the races that remain are kept.
    for (uint32_t i = raceCount; i < kMaxRaces; ++i) m_aRaces[i].m_uiCount = 0;
    m_uiRaceCount = raceCount;
    // Only a total-time series with a snapshot for every race, at most 7, takes its count here;
    // otherwise the count stays as it was and OnRaceFinished raises it.
    if (pointsRule == kRuleTotalTime && raceCount <= kMaxSnapshots) m_uiSnapshotCount = raceCount;
    m_uiValue = value;
    if (clearDescriptions)
        for (uint32_t i = 0; i < raceCount; ++i) m_aDescriptions[i] = OLRaceDescription();
}

const OLRaceDescription* OLChampionship::GetRaceDescription(uint32_t race) const
{
    // A race out of range yields this shared blank description, so callers may use the answer
    // without a null check.
    static const OLRaceDescription s_empty;
    return race < m_uiRaceCount ? &m_aDescriptions[race] : &s_empty;
}

void OLChampionship::SetRaceDescription(uint32_t race, const OLRaceDescription& description)
{
    if (race < m_uiRaceCount) m_aDescriptions[race] = description;
}

const OLChampionship::Standings* OLChampionship::GetCurrentSnapshot() const
{
    return m_iCurrentRace >= 0 ? GetSnapshot(uint32_t(m_iCurrentRace)) : nullptr;
}

int32_t OLChampionship::FindParticipant(const OLParticipantKey& key) const
{
    for (uint32_t i = 0; i < m_uiParticipantCount; ++i)
        if (m_aParticipants[i] == key) return int32_t(i);
    return -1;
}

const OLSingleStageItemResult* OLChampionship::FindParticipantResultRow(uint32_t race, const OLParticipantKey& key,
                                                                        uint32_t* place) const
{
    if (race >= kMaxRaces) return nullptr;
    const RaceBlock& block = m_aRaces[race];
    // The place is the row's index, counted from 0 in the order the rows were stored. When no row
    // matches, the caller's place is left untouched.
    for (uint32_t i = 0; i < block.m_uiCount; ++i)
        if (block.m_aRows[i].GetParticipantKey() == key) {
            if (place) *place = i;
            return &block.m_aRows[i];
        }
    return nullptr;
}

OLChampionship::Advance OLChampionship::AdvanceRace()
{
    // The participants are taken over from the standings as they are before the step, in standings
    // order.
    m_uiParticipantCount = m_Standings.m_uiCount;
    for (uint32_t i = 0; i < m_uiParticipantCount; ++i) m_aParticipants[i] = m_Standings.m_aEntries[i].GetKey();
    // The answer is built before the index moves, so it carries the race just left, or -1 at the
    // first call.
    Advance answer{m_iCurrentRace, m_uiRaceCount};
    // The index stops at the race count, one past the last race. With 3 races it goes -1, 0, 1, 2,
    // 3 and then stays at 3.
    if (m_iCurrentRace < int32_t(m_uiRaceCount)) ++m_iCurrentRace;
    return answer;
}

uint32_t OLChampionship::Lead() const
{
    // With fewer than two in the standings the leader has nobody to keep behind him.
    const int32_t leader = m_Standings.m_uiCount ? m_Standings.m_aEntries[0].m_iPoints : 0;
    // Entries 0 and 1 are the two best only because RebuildStandings sorts by points; that order
    // also keeps the difference from going below zero before the cast.
    const int32_t second = m_Standings.m_uiCount >= 2 ? m_Standings.m_aEntries[1].m_iPoints : 0;
    return uint32_t(leader - second);
}

void OLChampionship::UpdateDecided()
{
    if (!HasStarted() || m_iCurrentRace >= int32_t(m_uiRaceCount) || m_uiPointsRule != kRuleSuperSpecialStage) return;
    if (m_Standings.m_uiCount == 0) return;
    // The current race still counts as open here. With 5 races and index 3 there are 2 left, so a
    // lead of 3 decides the series and a lead of 2 does not. The flag is only ever raised here;
    // Reset lowers it.
    const uint32_t racesLeft = m_uiRaceCount - uint32_t(m_iCurrentRace);
    if (Lead() > racesLeft) m_bDecided = true;
}

bool OLChampionship::IsLeadBeyondReach() const
{
    // Other points rules and the last race answer true without looking at the lead.
    if (m_uiPointsRule != kRuleSuperSpecialStage || IsLastRace()) return true;
    if (m_Standings.m_uiCount == 0) return false;
    // Unlike UpdateDecided, this counts the current race as done. With 5 races and index 3 one
    // race remains, so a lead of 2 is enough.
    const uint32_t racesAfter = m_uiRaceCount - uint32_t(m_iCurrentRace) - 1;
    return Lead() > racesAfter;
}

void OLChampionship::StoreRaceResults(uint32_t race, const EventResult& result)
{
    if (race >= kMaxRaces) return;
    RaceBlock& block = m_aRaces[race];
    block.m_uiCount = 0;
    const uint32_t n = std::min(result.GetCount(), kMaxRows);
    for (uint32_t i = 0; i < n; ++i) {
        const ItemResults* item = result.GetResult(i);
        // A result that can't be copied doesn't advance the count, so the next one reuses its row.
        // The rows stay without gaps, and later ones move up a place.
        if (!block.m_aRows[block.m_uiCount].CopyFrom(*item)) continue;
        ++block.m_uiCount;
    }
    m_bResultsChanged = true;
}

void OLChampionship::OnRaceFinished(const EventResult& result)
{
    if (m_iCurrentRace < 0 || m_iCurrentRace >= int32_t(kMaxRaces)) return;
    StoreRaceResults(uint32_t(m_iCurrentRace), result);
    OLPlayerData players[kMaxParticipants];
    uint32_t count = 0;
    for (uint32_t i = 0; i < result.GetCount() && count < kMaxParticipants; ++i) {
        const ItemResults* item = result.GetResult(i);
        // The class check must come before the cast below; results of other classes have no player
        // to read and are left out of the standings.
        if (item->GetTypeDescriptor()->GetId() != kOLSingleStageItemResultType.GetId()) continue;
        players[count++] = static_cast<const OLSingleStageItemResult*>(item)->GetPlayer();
    }
    // A total-time series keeps its order in the snapshots, one per race; the points rules use the
    // single standings list.
    if (m_uiPointsRule == kRuleTotalTime) {
        // Snapshots exist for the first 7 races only; later races count in the totals alone.
        const uint32_t last = std::min(uint32_t(m_iCurrentRace), kMaxSnapshots - 1);
        // Each snapshot adds to the totals of the one before it, so they are rebuilt from race 0
        // upwards, all with the players of the race just finished. At race index 8, last is 6 and
        // snapshots 0 to 6 are rebuilt.
        for (uint32_t race = 0; race <= last; ++race) RebuildSnapshot(race, players, count);
        m_uiSnapshotCount = std::max(m_uiSnapshotCount, last + 1);
    } else {
        RebuildStandings(players, count);
    }
}

void OLChampionship::RebuildStandings(const OLPlayerData* players, uint32_t count)
{
    // Points are summed anew from the stored rows, so storing a race again doesn't count it twice.
    FillFrom(m_Standings, players, count);
    const uint32_t races = uint32_t(m_iCurrentRace) + 1;
    for (uint32_t race = 0; race < races; ++race) {
        for (uint32_t i = 0; i < m_Standings.m_uiCount; ++i) {
            OLStanding& entry = m_Standings.m_aEntries[i];
            uint32_t place = 0;
            const OLSingleStageItemResult* row = FindParticipantResultRow(race, entry.GetKey(), &place);
            // A player without a row, or marked as disconnected in it, gets nothing for that race.
            // His row still holds its place, so those behind him don't move up.
            if (row && !row->GetPlayer().m_bDisconnected) entry.m_iPoints += RacePoints(place);
        }
        // Just before the last race is added, the list is sorted once to record each place at that
        // point. With 3 races this happens after index 1. The sort can't mix up the sums, since
        // rows are looked up by key. A single race has no earlier order to record.
        if (races > 1 && race == races - 2) {
            InsertionSort(m_Standings.m_aEntries, m_Standings.m_uiCount, ByPoints);
            for (uint32_t i = 0; i < m_Standings.m_uiCount; ++i) m_Standings.m_aEntries[i].m_uiPlaceBeforeLastRace = i;
        }
    }
    InsertionSort(m_Standings.m_aEntries, m_Standings.m_uiCount, ByPoints);
}

void OLChampionship::RebuildSnapshot(uint32_t race, const OLPlayerData* players, uint32_t count)
{
    Standings& snapshot = m_aSnapshots[race];
    const Standings* previous = race > 0 ? &m_aSnapshots[race - 1] : nullptr;
    FillFrom(snapshot, players, count);
    // Taken once for the race, because everyone who didn't finish is timed from it.
    const float best = BestTime(race);
    for (uint32_t i = 0; i < snapshot.m_uiCount; ++i) {
        OLStanding& entry = snapshot.m_aEntries[i];
        entry.m_uiPlaceBeforeLastRace = 0;
        float previousTotal = 0.0f;
        entry.m_uiPreviousPlace = 0;
        // A player missing from the previous snapshot starts from a total of 0 and a previous
        // place of 0. The previous list is already sorted, so the index p is his place after that
        // race.
        if (previous)
            for (uint32_t p = 0; p < previous->m_uiCount; ++p)
                if (previous->m_aEntries[p].GetKey() == entry.GetKey()) {
                    previousTotal = previous->m_aEntries[p].m_fTotalTime;
                    entry.m_uiPreviousPlace = p;
                    break;
                }
        entry.m_fTotalTime = previousTotal + RaceTime(race, entry.GetKey(), best);
    }
    InsertionSort(snapshot.m_aEntries, snapshot.m_uiCount, ByTotalTime);
}

bool OLChampionship::IsPowerStageRace(const ZUN::CObjectId& categoryId) const
{
    constexpr int32_t kPowerStageRace = 5;
    // Index 5 is the sixth race; only a total-time series can have its power stage there.
    if (m_uiPointsRule != kRuleTotalTime || m_iCurrentRace != kPowerStageRace) return false;
    if (DB::IsTrackSuperSpecialStage(GetRaceDescription(kPowerStageRace)->m_oTrack)) return false;
    return DB::CategoryAllowsPowerStage(categoryId);
}

int32_t OLChampionship::RacesCounted(bool includeCurrent) const
{
    const int32_t races = includeCurrent ? m_iCurrentRace + 1 : m_iCurrentRace;
    // Before the start the index is -1, which gives 0 races either way. At index 2 the answer is 3
    // with the current race and 2 without it.
    return std::clamp(races, 0, int32_t(kMaxRaces));
}

int32_t OLChampionship::RacePoints(uint32_t place) const
{
    if (m_uiPointsRule == kRuleChampionship) return DB::GetChampionshipPoints(place);
    if (m_uiPointsRule == kRuleSuperSpecialStage) return DB::GetSuperSpecialStagePoints(place);
    // Places earn nothing in a total-time series, which is ordered by time.
    return 0;
}

int32_t OLChampionship::GetPoints(const OLParticipantKey& key, bool includeCurrent) const
{
    if (!includeCurrent && !HasStarted()) return 0;
    int32_t sum = 0;
    // Summed from the stored rows with the same rules as RebuildStandings, but for any key, even
    // one that isn't in the standings.
    const int32_t races = RacesCounted(includeCurrent);
    for (int32_t race = 0; race < races; ++race) {
        uint32_t place = 0;
        const OLSingleStageItemResult* row = FindParticipantResultRow(uint32_t(race), key, &place);
        if (row && !row->GetPlayer().m_bDisconnected) sum += RacePoints(place);
    }
    return sum;
}

float OLChampionship::BestTime(uint32_t race) const
{
    float best = kNoBestTime;
    const RaceBlock& block = m_aRaces[race];
    // Only finished rows count; if there are none, the answer stays at kNoBestTime, which RaceTime
    // takes as nobody having finished. The race isn't checked, so callers must keep it below
    // kMaxRaces.
    for (uint32_t i = 0; i < block.m_uiCount; ++i)
        if (block.m_aRows[i].HasFinished())
            best = std::min(best, block.m_aRows[i].GetLapResults().GetTotalLapTime());
    return best;
}

float OLChampionship::RaceTime(uint32_t race, const OLParticipantKey& key, float best) const
{
    const OLSingleStageItemResult* row = FindParticipantResultRow(race, key);
    if (row && row->HasFinished()) return row->GetLapResults().GetTotalLapTime();
    // A missing or unfinished row costs the best time plus the configured extra. With a best of
    // 200 seconds and an extra of 60, that makes 260. If nobody finished, kNobodyFinishedTime
    // stands in for the best.
    return (best >= kNoBestTime ? kNobodyFinishedTime : best) + DB::GetOnlineConfig().GetNotFinishedTime();
}

float OLChampionship::GetTotalTime(const OLParticipantKey& key, bool includeCurrent) const
{
    // -1 marks a series that hasn't started, which a sum of 0 couldn't be told from.
    if (!includeCurrent && !HasStarted()) return -1.0f;
    float sum = 0.0f;
    const int32_t races = RacesCounted(includeCurrent);
    for (int32_t race = 0; race < races; ++race) sum += RaceTime(uint32_t(race), key, BestTime(uint32_t(race)));
    return sum;
}

// ---- Stream form --------------------------------------------------------------------

uint32_t OLChampionship::CollectSortedParticipants(uint32_t first, uint32_t last, OLParticipantKey* out) const
{
    uint32_t count = 0;
    for (uint32_t race = first; race <= last; ++race) {
        const RaceBlock& block = m_aRaces[race];
        for (uint32_t i = 0; i < block.m_uiCount; ++i) {
            const OLParticipantKey key = block.m_aRows[i].GetParticipantKey();
            // The list is kept sorted as it grows, which the binary search relies on; a player
            // found in several races is listed once.
            OLParticipantKey* at = std::lower_bound(out, out + count, key);
            if (at != out + count && *at == key) continue;
            // A row of a 17th player is written with the list's length as its index.
            if (count == kMaxParticipants) continue;
            // Moves the larger keys up one to open the gap; the check above guarantees a free
            // place at the end.
            std::copy_backward(at, out + count, out + count + 1);
            *at = key;
            ++count;
        }
    }
    return count;
}

void OLChampionship::WriteRows(NET::BitStream& stream, uint32_t race, const OLParticipantKey* keys,
                               uint32_t keyCount) const
{
    const RaceBlock& block = m_aRaces[race];
    stream.WriteByte(uint8_t(block.m_uiCount));
    for (uint32_t i = 0; i < block.m_uiCount; ++i) block.m_aRows[i].WriteToStream(stream, keys, keyCount);
}

namespace {

void WriteParticipants(NET::BitStream& stream, const OLParticipantKey* keys, uint32_t count)
{
    stream.WriteByte(uint8_t(count));
    for (uint32_t i = 0; i < count; ++i) {
        stream.WriteUInt64Bits(keys[i].m_uiHash, 64);
        // The type travels as a flag, so any type other than 0 arrives as 1.
        stream.WriteBool(keys[i].m_uiType != 0);
    }
}

} // namespace

bool OLChampionship::WriteAll(NET::BitStream& stream) const
{
    if (m_iCurrentRace < 0 || m_iCurrentRace >= int32_t(kMaxRaces)) return false;
    const uint32_t current = uint32_t(m_iCurrentRace);
    OLParticipantKey keys[kMaxParticipants];
    // The keys must be gathered from all races up to the current one before any row is written, as
    // the rows refer to players through this list.
    const uint32_t count = CollectSortedParticipants(0, current, keys);
    WriteParticipants(stream, keys, count);
    stream.WriteByte(uint8_t(current));
    for (uint32_t race = 0; race <= current; ++race) WriteRows(stream, race, keys, count);
    // Descriptions follow all the rows, in race order; DecodeAll reads them in that same sequence.
    for (uint32_t race = 0; race <= current; ++race) WriteDescription(stream, *GetRaceDescription(race));
    return true;
}

bool OLChampionship::WriteRace(NET::BitStream& stream) const
{
    if (m_iCurrentRace < 0 || m_iCurrentRace >= int32_t(kMaxRaces)) return false;
    const uint32_t current = uint32_t(m_iCurrentRace);
    OLParticipantKey keys[kMaxParticipants];
    // Only this race's players are listed, so the same player may have a different index here than
    // in WriteAll.
    const uint32_t count = CollectSortedParticipants(current, current, keys);
    WriteParticipants(stream, keys, count);
    stream.WriteByte(uint8_t(current));
    WriteRows(stream, current, keys, count);
    WriteDescription(stream, *GetRaceDescription(current));
    return true;
}

bool OLChampionship::Refuse(const char** reason, const char* why)
{
    if (reason) *reason = why;
    return false;
}

bool OLChampionship::DecodeParticipants(NET::BitStream& stream, OLParticipantKey* keys, uint32_t* count,
                                        const char** reason)
{
    *count = stream.ReadByte();
    // Checked before the loop, because keys has room for only 16 entries.
    if (*count > kMaxParticipants) return Refuse(reason, "the series lists more than 16 participants");
    for (uint32_t i = 0; i < *count; ++i) {
        keys[i].m_uiHash = stream.ReadUInt64Bits(64);
        keys[i].m_uiType = stream.ReadBool() ? 1 : 0;
    }
    if (stream.ReadFailed()) return Refuse(reason, "the series' participants list ends early");
    return true;
}

bool OLChampionship::DecodeRows(NET::BitStream& stream, RaceBlock* block, const OLParticipantKey* keys,
                                uint32_t keyCount, const char** reason)
{
    const uint32_t rows = stream.ReadByte();
    if (stream.ReadFailed()) return Refuse(reason, "a race's row count is missing");
    if (rows > kMaxRows) return Refuse(reason, "a race holds more than 16 rows");
    // Without a block the rows are only stepped over, which moves the cursor to what follows and
    // stores nothing.
    if (!block) {
        for (uint32_t i = 0; i < rows; ++i)
            if (!OLSingleStageItemResult::SkipRow(stream, reason)) return false;
        return true;
    }
    for (uint32_t i = 0; i < rows; ++i) {
        OLSingleStageItemResult& row = block->m_aRows[i];
        if (!row.ReadFromStream(stream, keys, keyCount, reason)) return false;
        // Whether a player is local depends on the receiving side, so it is worked out here from
        // the local key.
        row.GetPlayer().m_bIsLocal = row.GetParticipantKey() == m_LocalParticipant;
    }
    block->m_uiCount = rows;
    return true;
}

void OLChampionship::GrowRaceCount(uint32_t races)
{
    // The count only grows. Going from 2 races to 5 blanks indexes 2, 3 and 4, so skipped races
    // don't show old descriptions.
    for (uint32_t i = m_uiRaceCount; i < races; ++i) m_aDescriptions[i] = OLRaceDescription();
    m_uiRaceCount = std::max(m_uiRaceCount, races);
}

bool OLChampionship::DecodeAll(NET::BitStream& stream, bool commit, const char** reason)
{
    OLParticipantKey keys[kMaxParticipants];
    uint32_t keyCount = 0;
    if (!DecodeParticipants(stream, keys, &keyCount, reason)) return false;
    // The stream holds the last race's index. It is widened before the 1 is added, so a byte of
    // 255 becomes 256 and is refused instead of wrapping to 0.
    const uint32_t races = uint32_t(stream.ReadByte()) + 1;
    if (stream.ReadFailed()) return Refuse(reason, "the series' race count is missing");
    if (races > kMaxRaces) return Refuse(reason, "the series holds more than 13 races");
    for (uint32_t race = 0; race < races; ++race)
        if (!DecodeRows(stream, commit ? &m_aRaces[race] : nullptr, keys, keyCount, reason)) return false;
    // Must come before the descriptions are stored, or the blanking would wipe the ones just
    // received.
    if (commit) GrowRaceCount(races);
    for (uint32_t race = 0; race < races; ++race) {
        // Read in the checking pass too, so that a list cut short is noticed by the test below.
        const OLRaceDescription d = ReadDescription(stream);
        if (commit) m_aDescriptions[race] = d;
    }
    if (stream.ReadFailed()) return Refuse(reason, "the series' race descriptions end early");
    if (commit) {
        std::copy_n(keys, keyCount, m_aParticipants);
        m_uiParticipantCount = keyCount;
        // The receiver stands at the race after the last one received: a sender at index 2 sends 3
        // races and the receiver goes to 3.
        m_iCurrentRace = int32_t(races);
        m_bResultsChanged = true;
    }
    return true;
}

bool OLChampionship::DecodeRace(NET::BitStream& stream, bool commit, const char** reason)
{
    OLParticipantKey keys[kMaxParticipants];
    uint32_t keyCount = 0;
    if (!DecodeParticipants(stream, keys, &keyCount, reason)) return false;
    const uint32_t race = stream.ReadByte();
    if (stream.ReadFailed()) return Refuse(reason, "the race index is missing");
    if (race >= kMaxRaces) return Refuse(reason, "the race index is 13 or more");
    if (!DecodeRows(stream, commit ? &m_aRaces[race] : nullptr, keys, keyCount, reason)) return false;
    const OLRaceDescription d = ReadDescription(stream);
    if (stream.ReadFailed()) return Refuse(reason, "the race description ends early");
    if (commit) {
        // Grown before the description is stored, for the same reason as in DecodeAll. Receiving
        // race 4 makes the count at least 5.
        GrowRaceCount(race + 1);
        m_aDescriptions[race] = d;
        std::copy_n(keys, keyCount, m_aParticipants);
        m_uiParticipantCount = keyCount;
        m_iCurrentRace = int32_t(race) + 1;
        m_bResultsChanged = true;
    }
    return true;
}

bool OLChampionship::ReadAll(NET::BitStream& stream, bool fromHost, const char** reason)
{
    const uint32_t start = stream.GetCursor();
    const char* why = nullptr;
    // The first pass only checks, so a message it refuses leaves the series unchanged. A message
    // that isn't from the host is refused without being read.
    bool ok = fromHost ? DecodeAll(stream, false, &why) : Refuse(&why, "the series state comes only from the host");
    if (ok) {
        // Back to the start, so the second pass reads the same bytes and stores them this time.
        stream.SetCursor(start);
        ok = DecodeAll(stream, true, &why);
    }
    if (!ok) {
        ++m_uiRefusedMessages;
        if (reason) *reason = why;
    }
    return ok;
}

bool OLChampionship::ReadRace(NET::BitStream& stream, bool fromHost, const char** reason)
{
    const uint32_t start = stream.GetCursor();
    const char* why = nullptr;
    // The same two passes as in ReadAll, for a single race.
    bool ok = fromHost ? DecodeRace(stream, false, &why) : Refuse(&why, "the series state comes only from the host");
    if (ok) {
        stream.SetCursor(start);
        ok = DecodeRace(stream, true, &why);
    }
    if (!ok) {
        ++m_uiRefusedMessages;
        // The caller's reason is written only on refusal; on success it keeps its old value.
        if (reason) *reason = why;
    }
    return ok;
}

} // namespace GameData
