// The operations on the player's statistics tables: claiming keyed entries, resetting and
// summing the summaries, picking the favourites and folding every category into the hall of
// fame. The race observer, the end-of-stage and end-of-rally updates and the statistics pages
// rely on them.
#include <algorithm>
#include <cstring>
#include <map>

#include "game/gamedata/playermade/DisplayTexts.h"
#include "game/gamedata/stats/GameStatsRecords.h"
#include "libs/db/Pilot.h"
#include "libs/db/Queries.h"
#include "libs/db/StageRecords.h"
#include "libs/text/TextEntry.h"
#include "platform/engine/Hash.h"
#include "platform/engine/String.h"

namespace GameStats {

namespace {

// The item's id as the database knows it.
ZUN::CObjectId IdOf(uint64_t hash) { return ZUN::CObjectId::FromHash(hash); }

// The favourite takes the new id with the record's name, or is cleared when the database has
// no such record; an unchanged id keeps what is stored.
template <typename R, typename N>
void TakeFavourite(FavouriteInfo& favourite, uint64_t id, const R* record, N name)
{
    // Also spares the text lookup while the favourite stays the same. The stored name is therefore
    // not refreshed until the id changes.
    if (favourite.m_uiFavoriteHash == id) return;
    // Clear sets the id back to 0, so an item the database lacks is tried again at the next
    // update.
    if (record)
        favourite.Set(id, name(*record));
    else
        favourite.Clear();
}

} // namespace

// Adds the counters only; Id stays as the receiving entry has it.
void AddCounters(TrackStats& to, const TrackStats& from)
{
    to.RacedTimes += from.RacedTimes;
    to.Won += from.Won;
}

// Ratios are not kept per entry, so adding both counts is enough to take a correct ratio
// afterwards.
void AddCounters(SurfaceStats& to, const SurfaceStats& from)
{
    to.RacedTimes += from.RacedTimes;
    to.WonTimes += from.WonTimes;
}

// All three counts must be added: the stages decide whether the rally qualifies as favourite, the
// other two form its ratio.
void AddCounters(RallyStats& to, const RallyStats& from)
{
    to.StagesRacedOnRally += from.StagesRacedOnRally;
    to.RalliesWon += from.RalliesWon;
    to.CompletedRallies += from.CompletedRallies;
}

// Writes id and name but leaves m_uiFavouritionValue alone, so callers that rank by distance set
// the value themselves afterwards.
void FavouriteInfo::Set(uint64_t id, const TextLib::TextEntry& name)
{
    m_uiFavoriteHash = id;
    // The display text is asked of a local copy, as name is const; the pointer is used only while
    // that copy lives.
    TextLib::TextEntry shown(name);
    const char16_t* text = GameData::GetDisplayText(shown);
    size_t n = 0;
    // A null text copies nothing. The bound n + 1 < 128 stops at 127 characters and leaves room
    // for the closing zero.
    for (; text && text[n] && n + 1 < std::size(m_zsFavouriteName); ++n) m_zsFavouriteName[n] = text[n];
    // Clears the tail too, so nothing of a longer earlier name remains behind a shorter one.
    std::fill(m_zsFavouriteName + n, std::end(m_zsFavouriteName), u'\0');
}

void TrackRecord::SetPlayerName(const char16_t* name)
{
    const size_t kLast = std::size(PlayerName) - 1;
    size_t n = 0;
    // The bound is tested before name[n] is read, so a long name is not read past its eighteenth
    // character.
    for (; name && n < kLast && name[n]; ++n) PlayerName[n] = name[n];
    // Zeroing up to the end is needed beyond the terminator: SameEntry compares all 19 units, and
    // leftovers would make equal names differ.
    std::fill(PlayerName + n, std::end(PlayerName), u'\0');
}

// The entry must not refer to an element of this table, because the shift would overwrite it
// before it is copied.
void SingleTrackRecordStats::InsertRecord(size_t position, const TrackRecord& entry)
{
    // The negative test comes first, so the cast in the last one never sees a negative count. A
    // position equal to the count is allowed and appends.
    if (m_iRecordCount < 0 || m_iRecordCount >= int32_t(kMaxRecords) || position > size_t(m_iRecordCount)) return;
    Records[m_iRecordCount] = TrackRecord();
    // Runs from the back so that each entry is copied before its place is overwritten. With 3
    // entries and position 1, entry 2 goes to 3 and entry 1 to 2, then the new one takes place 1.
    for (size_t i = size_t(m_iRecordCount); i > position; --i) Records[i] = Records[i - 1];
    Records[position] = entry;
    ++m_iRecordCount;
}

// Builds a fresh list on each call and changes nothing in the table; FindRank measures runs
// against this same list.
void SingleTrackRecordStats::GetRanking(std::vector<TrackRecord>& ranking) const
{
    ranking.clear();
    // The count is clamped before the cast, so a value outside 0 to 10 cannot lead the loop below
    // beyond Records.
    const size_t own = size_t(std::clamp(m_iRecordCount, 0, int32_t(kMaxRecords)));
    if (const DB::TrackRecord* defaults = DB::FindTrackRecord(IdOf(Id))) {
        ranking.reserve(defaults->m_aItems.Count() + own);
        for (const DB::TrackRecordEntry* item : defaults->m_aItems) {
            // The database array holds pointers, and empty places are passed over.
            if (!item) continue;
            TrackRecord entry;
            entry.SetPlayerName(ZUN::Utf8ToUtf16(item->m_szPlayer).c_str());
            entry.UsedCar = item->m_oVehicle.Get64();
            entry.RecordTime = item->m_fRecord;
            ranking.push_back(entry);
        }
    }
    // Entries still at the 3600 second default are added as well; sorting moves them behind faster
    // times, where they only fill places up to ten.
    for (size_t i = 0; i < own; ++i) ranking.push_back(Records[i]);
    // Stable, so on equal times a default record stays ahead of the player's own, in the order
    // they were added.
    std::stable_sort(ranking.begin(), ranking.end(),
                     [](const TrackRecord& a, const TrackRecord& b) { return a.RecordTime < b.RecordTime; });
    // Cut only after sorting, so the slowest of both sources fall away.
    if (ranking.size() > kMaxRecords) ranking.resize(kMaxRecords);
}

namespace {

// Exact float comparison is enough here, since the candidate is looked for among copies of itself.
bool SameEntry(const TrackRecord& a, const TrackRecord& b)
{
    return a.UsedCar == b.UsedCar && a.RecordTime == b.RecordTime &&
           std::equal(std::begin(a.PlayerName), std::end(a.PlayerName), std::begin(b.PlayerName));
}

} // namespace

// Puts the run into a copy of the ranking, cuts that to ten and looks whether the run is still
// there. The table itself is not changed.
bool SingleTrackRecordStats::FindRank(float time, int32_t& rank, const TrackRecord& run) const
{
    std::vector<TrackRecord> ranking;
    GetRanking(ranking);
    TrackRecord candidate = run;
    // The time argument replaces the one in the run, so a time can be tested with the default,
    // nameless run.
    candidate.RecordTime = time;
    ranking.push_back(candidate);
    // The candidate was added last and the sort is stable, so a tie places it behind the entry
    // that already has the time.
    std::stable_sort(ranking.begin(), ranking.end(),
                     [](const TrackRecord& a, const TrackRecord& b) { return a.RecordTime < b.RecordTime; });
    // The answer for a run that does not rank: with ten entries already there it is 11.
    rank = int32_t(ranking.size());
    // Only an eleventh entry is dropped. A run that ties with tenth place lands eleventh and falls
    // out here.
    if (ranking.size() > kMaxRecords) ranking.pop_back();
    // The search is by value, so a run with the same name, car and time as an earlier entry gets
    // that entry's place.
    for (size_t i = 0; i < ranking.size(); ++i)
        if (SameEntry(ranking[i], candidate)) {
            rank = int32_t(i + 1);
            return true;
        }
    return false;
}

// Judges the run against defaults and own entries together but stores it among the own ones only,
// so its index in Records can be lower than its rank.
bool SingleTrackRecordStats::Record(const TrackRecord& run)
{
    int32_t rank = 0;
    if (!FindRank(run.RecordTime, rank, run)) return false;
    // InsertRecord ignores a full table, so a place must be freed first. A new table counts ten
    // default entries: the count falls to 9, a first run goes in at 0 and the count is 10 again.
    if (m_iRecordCount > int32_t(kMaxRecords) - 1) DropLast();
    const size_t own = size_t(std::max(m_iRecordCount, 0));
    size_t at = 0;
    while (at < own && !(run.RecordTime < Records[at].RecordTime)) ++at;
    // The scan above passed entries with an equal time, so the earlier run keeps its lead, in
    // agreement with the order FindRank used.
    InsertRecord(at, run);
    return true;
}

// Only the count falls. The entry's data stays in Records past the count, where GetRanking does
// not read it.
int32_t SingleTrackRecordStats::DropLast()
{
    if (m_iRecordCount > 0) --m_iRecordCount;
    return m_iRecordCount;
}

// Members are listed by hand so that the dblib::Statistic base is left alone. The copy constructor
// and Clear both go through here: a member missing from the list is neither copied nor reset.
RaceStats& RaceStats::operator=(const RaceStats& other)
{
    if (this == &other) return *this;
    Pilot = other.Pilot;
    Track = other.Track;
    Vehicle = other.Vehicle;
    TrackTime = other.TrackTime;
    PlayerFinished = other.PlayerFinished;
    HasCrossedFinishLine = other.HasCrossedFinishLine;
    Position = other.Position;
    BestLapTime = other.BestLapTime;
    RaceResultTime = other.RaceResultTime;
    RacedTime = other.RacedTime;
    DistanceRun = other.DistanceRun;
    LongestSkid = other.LongestSkid;
    LongestJump = other.LongestJump;
    HighestJump = other.HighestJump;
    VehicleDamaged = other.VehicleDamaged;
    GreenSectors = other.GreenSectors;
    MaxGainedPositionsInSector = other.MaxGainedPositionsInSector;
    UsedRespawns = other.UsedRespawns;
    UsedRewind = other.UsedRewind;
    MaxVelocity = other.MaxVelocity;
    return *this;
}

void EventExtendedStats::Init()
{
    *this = EventExtendedStats();
    // Has to follow the assignment above, which replaces the table with one that has no places.
    Rallies.Init(kRallies);
}

// With keep, the hall of fame can be emptied and summed again without losing its streaks, which
// AddFrom does not carry over.
void EventExtendedStats::Reset(bool keep)
{
    CompletedChamps = ChampsWon = ChampsPoints = 0;
    RacedRallies = WonRallies = DifferentRacedRallies = 0;
    RallyVictoryPercentage = 0.0f;
    if (!keep) {
        CurrentRalliesWonInARow = RalliesWonInARow = 0;
        FavouriteRally.Clear();
    }
    Rallies.Reset();
}

// The ratio and the number of different rallies are left out because they cannot be added up: two
// categories may share a rally. Recompute derives them from the merged table.
void EventExtendedStats::AddFrom(const EventExtendedStats& other)
{
    CompletedChamps += other.CompletedChamps;
    ChampsWon += other.ChampsWon;
    ChampsPoints += other.ChampsPoints;
    RacedRallies += other.RacedRallies;
    WonRallies += other.WonRallies;
    Rallies.MergeFrom(other.Rallies);
}

// Rebuilds the totals from the rally entries, so calling it twice changes nothing more. The
// championship counters have no table behind them and are not touched.
void EventExtendedStats::Recompute()
{
    RacedRallies = WonRallies = 0;
    for (size_t i = 0; i < Rallies.GetUsedCount(); ++i) {
        RacedRallies += Rallies[i].CompletedRallies;
        WonRallies += Rallies[i].RalliesWon;
    }
    DifferentRacedRallies = Rallies.CountDistinct([](const RallyStats& r) { return r.CompletedRallies > 0; });
    // The divisor is at least 1, so no completed rally gives 0 instead of a division by zero.
    RallyVictoryPercentage = float(WonRallies) / float(std::max(RacedRallies, 1));

    const RallyStats* most = nullptr;
    const RallyStats* byRatio = nullptr;
    float bestRatio = 0.0f;
    for (size_t i = 0; i < Rallies.GetUsedCount(); ++i) {
        const RallyStats& r = Rallies[i];
        // A strict comparison, so the earliest entry wins a tie.
        if (!most || r.StagesRacedOnRally > most->StagesRacedOnRally) most = &r;
        // Counts stages raced, so a rally with 4 stages can still be the most raced one but is not
        // judged by ratio.
        if (r.StagesRacedOnRally < kMinRacesForRatioFavourite) continue;
        const float ratio = float(r.RalliesWon) / float(std::max(r.CompletedRallies, 1));
        // Starting from 0 keeps rallies without a win out. With 1 win in 3 rallies over 12 stages
        // against 1 in 2 over 6 stages, the second is chosen although it was raced less.
        if (ratio > bestRatio) {
            bestRatio = ratio;
            byRatio = &r;
        }
    }
    const RallyStats* chosen = byRatio ? byRatio : most;
    // An empty table leaves the favourite as it was.
    if (!chosen) return;
    TakeFavourite(FavouriteRally, chosen->Id, DB::FindRally(IdOf(chosen->Id)),
                  [](const DB::Rally& rally) -> const TextLib::TextEntry& { return rally.m_Name; });
}

void GenericStats::Init()
{
    *this = GenericStats();
    // The tables are made after the assignment, which would otherwise throw their places away.
    Tracks.Init(kTracks);
    Surfaces.Init(kSurfaces);
    Vehicles.Init(kVehicles);
}

// Clears the three tables in either case; keep concerns only the streaks and favourites, which a
// new summing does not fully bring back.
void GenericStats::Reset(bool keep)
{
    DistanceRun = RacedTime = 0;
    LongestSkid = LongestJump = HighestJump = 0.0f;
    GreenSectors = UsedRespawns = UsedRewind = 0;
    RacedStages = WonStages = RacedSSStages = WonSSStages = 0;
    DifferentRacedStages = 0;
    StageVictoryPercentage = 0.0f;
    if (!keep) {
        CurrentStageInARowWithoutDamage = StageInARowWithoutDamage = 0;
        CurrentStageWonInARow = StageWonInARow = 0;
        FavouriteStage.Clear();
        FavouriteCar.Clear();
        FavouriteDriver.Clear();
        FavouriteSurface.Clear();
    }
    Tracks.Reset();
    Surfaces.Reset();
    Vehicles.Reset();
}

// Vehicles are not merged, so RecomputeOwn reads them from each category instead. Streaks are left
// out too, as runs in separate categories do not add up to one run.
void GenericStats::AddFrom(const GenericStats& other)
{
    DistanceRun += other.DistanceRun;
    RacedTime += other.RacedTime;
    // Bests are compared, not added: 40 and 55 give 55.
    LongestSkid = std::max(LongestSkid, other.LongestSkid);
    LongestJump = std::max(LongestJump, other.LongestJump);
    HighestJump = std::max(HighestJump, other.HighestJump);
    GreenSectors += other.GreenSectors;
    UsedRespawns += other.UsedRespawns;
    UsedRewind += other.UsedRewind;
    RacedStages += other.RacedStages;
    WonStages += other.WonStages;
    RacedSSStages += other.RacedSSStages;
    WonSSStages += other.WonSSStages;
    Tracks.MergeFrom(other.Tracks);
    Surfaces.MergeFrom(other.Surfaces);
}

// Takes the stage totals afresh from the table. The super single stage counters are not touched
// here, since nothing in a track entry marks such a stage.
void GenericStats::Recompute()
{
    RacedStages = WonStages = 0;
    for (size_t i = 0; i < Tracks.GetUsedCount(); ++i) {
        RacedStages += Tracks[i].RacedTimes;
        WonStages += Tracks[i].Won;
    }
    StageVictoryPercentage = float(WonStages) / float(std::max(RacedStages, 1));
    DifferentRacedStages = Tracks.CountDistinct([](const TrackStats& t) { return t.RacedTimes > 0; });

    // The most raced stage, unless a stage raced often enough was won every time: the ratio
    // is taken in whole numbers.
    const TrackStats* most = nullptr;
    const TrackStats* byRatio = nullptr;
    int32_t bestRatio = 0;
    for (size_t i = 0; i < Tracks.GetUsedCount(); ++i) {
        const TrackStats& t = Tracks[i];
        if (!most || t.RacedTimes > most->RacedTimes) most = &t;
        if (t.RacedTimes < kMinRacesForRatioFavourite) continue;
        // Whole division: 11 wins in 12 races give 0, 5 in 5 give 1. A stage raced 5 times and won
        // each time is thus preferred to one raced 12 times with a single loss.
        const int32_t ratio = t.Won / t.RacedTimes;
        // Strict, so of several stages won every time the first entry is kept.
        if (ratio > bestRatio) {
            bestRatio = ratio;
            byRatio = &t;
        }
    }
    if (const TrackStats* chosen = byRatio ? byRatio : most)
        TakeFavourite(FavouriteStage, chosen->Id, DB::FindTrack(IdOf(chosen->Id)),
                      [](const DB::Track& track) -> const TextLib::TextEntry& { return track.m_Texts; });

    // The surface: a float ratio, a later entry winning ties.
    const SurfaceStats* mostSurface = nullptr;
    const SurfaceStats* surfaceByRatio = nullptr;
    float bestSurfaceRatio = 0.0f;
    for (size_t i = 0; i < Surfaces.GetUsedCount(); ++i) {
        const SurfaceStats& s = Surfaces[i];
        if (!mostSurface || s.RacedTimes > mostSurface->RacedTimes) mostSurface = &s;
        if (s.RacedTimes < kMinRacesForRatioFavourite) continue;
        const float ratio = float(s.WonTimes) / float(std::max(s.RacedTimes, 1));
        // The test against 0 is needed beside >=, because the best starts at 0 and a surface
        // without wins would otherwise qualify.
        if (ratio > 0.0f && ratio >= bestSurfaceRatio) {
            bestSurfaceRatio = ratio;
            surfaceByRatio = &s;
        }
    }
    // Only the id is written; the stored name and value stay as they are, and with no surface
    // entries so does the id.
    if (const SurfaceStats* chosen = surfaceByRatio ? surfaceByRatio : mostSurface) FavouriteSurface.m_uiFavoriteHash = chosen->Id;
}

VehicleStats* GenericStats::ClaimVehicle(const ZUN::CObjectId& vehicle)
{
    const DB::Vehicle* record = DB::FindVehicle(vehicle);
    if (!record) return nullptr;
    // Cars that name the same statistics vehicle share one entry; a car that names none counts
    // under its own id.
    const ZUN::CObjectId& key = record->m_oStatisticsRefVehicle.IsEmpty() ? vehicle : record->m_oStatisticsRefVehicle;
    return Vehicles.FindOrClaim(key.Get64(), true);
}

void GenericStats::UpdateFavouriteCar()
{
    const VehicleStats* best = nullptr;
    // Starting from 0 with a strict comparison leaves out cars that have covered no distance.
    float distance = 0.0f;
    for (size_t i = 0; i < Vehicles.GetUsedCount(); ++i)
        if (Vehicles[i].DistanceRun > distance) {
            distance = Vehicles[i].DistanceRun;
            best = &Vehicles[i];
        }
    if (best)
        TakeFavourite(FavouriteCar, best->Id, DB::FindVehicle(IdOf(best->Id)),
                      [](const DB::Vehicle& car) -> const TextLib::TextEntry& { return car.m_Texts; });
    // Written last because TakeFavourite may clear the record, and written even when no car was
    // found: the value is then 0 while id and name stay. Fractions are cut, 1234.9 becoming 1234.
    FavouriteCar.m_uiFavouritionValue = int32_t(distance);
}

void GenericStats::UpdateFavouriteDriver(const StatsArray<PilotStats>& pilots, uint64_t category)
{
    // The category filter is off for a free id, which is how RecomputeAll asks for the best over
    // all drivers.
    const bool all = IsFreeId(category);
    const PilotStats* best = nullptr;
    float distance = 0.0f;
    for (size_t i = 0; i < pilots.GetUsedCount(); ++i) {
        const PilotStats& p = pilots[i];
        if (!all && p.m_CategoryID != category) continue;
        if (p.DistanceRun > distance) {
            distance = p.DistanceRun;
            best = &p;
        }
    }
    if (best)
        TakeFavourite(FavouriteDriver, best->Id, DB::FindPilot(IdOf(best->Id)),
                      [](const DB::IPilot& pilot) -> const TextLib::TextEntry& { return pilot.GetCompleteName(); });
    // As with the car, set after the favourite is taken and reset to 0 when no driver matches.
    FavouriteDriver.m_uiFavouritionValue = int32_t(distance);
}

void GlobalStats::Init(size_t categories, size_t pilots)
{
    HallOfFameStats.Init();
    CategoriesStats.Init(categories);
    // Goes over all places, not just the used ones, so that a category claimed later already has
    // its tables.
    for (CategoryStats& entry : CategoriesStats.m_oValues) entry.Init();
    Pilots.Init(pilots);
}

namespace {

// The statistics key of a category; null when the database lacks it.
const ZUN::CObjectId* CategoryKey(const ZUN::CObjectId& category)
{
    const DB::Category* record = DB::FindCategory(category);
    if (!record) return nullptr;
    // Points into the database record and is not owned. Categories that refer to the same
    // statistics category end up with the same key and so share one entry.
    return record->m_oStatisticsRefCategory.IsEmpty() ? &record->m_oId : &record->m_oStatisticsRefCategory;
}

} // namespace

CategoryStats* GlobalStats::FindCategory(const ZUN::CObjectId& category)
{
    const ZUN::CObjectId* key = CategoryKey(category);
    // The false only looks the key up: a category not yet claimed gives null and takes no place.
    return key ? CategoriesStats.FindOrClaim(key->Get64(), false) : nullptr;
}

CategoryStats* GlobalStats::ClaimCategory(const ZUN::CObjectId& category)
{
    const ZUN::CObjectId* key = CategoryKey(category);
    return key ? CategoriesStats.FindOrClaim(key->Get64(), true) : nullptr;
}

void GlobalStats::ClaimCategoriesOfMode()
{
    ZUN::CGrowableArray<ZUN::CObjectId> categories;
    DB::GetCategoriesForGameMode(ZUN::CObjectId("SinglePlayer"), categories);
    // The result is not needed: a category already present is found again, and one that cannot be
    // claimed is skipped.
    for (const ZUN::CObjectId& category : categories) ClaimCategory(category);
}

// Adds on top of what the hall of fame holds, so its counters must be reset first or they would be
// counted twice.
void GlobalStats::AggregateHallOfFame()
{
    for (size_t i = 0; i < CategoriesStats.GetUsedCount(); ++i) {
        HallOfFameStats.General.AddFrom(CategoriesStats[i].General);
        HallOfFameStats.SinglePlayerOnlyStats.AddFrom(CategoriesStats[i].SinglePlayerOnlyStats);
    }
    // After the loop, because ratios, distinct counts and favourites need the tables of all
    // categories merged.
    HallOfFameStats.General.Recompute();
    HallOfFameStats.SinglePlayerOnlyStats.Recompute();
}

void GlobalStats::RecomputeAll()
{
    // True keeps the streaks, which exist only here, and the favourites, whose stored ids spare
    // new name lookups.
    HallOfFameStats.Reset(true);
    AggregateHallOfFame();
    HallOfFameStats.General.UpdateFavouriteDriver(Pilots, ZUN::CObjectId::kEmpty);
}

void GlobalStats::RecomputeOwn()
{
    // First, because it resets the hall of fame; the favourite car chosen below would otherwise be
    // worked on before the fresh sums.
    RecomputeAll();

    // Favourite category: stages raced in each category's cars, ids in order; a tie keeps the
    // smaller id and nothing raced keeps the null id.
    std::map<uint64_t, int64_t> byCategory;
    for (size_t c = 0; c < CategoriesStats.GetUsedCount(); ++c) {
        const StatsArray<VehicleStats>& vehicles = CategoriesStats[c].General.Vehicles;
        for (size_t v = 0; v < vehicles.GetUsedCount(); ++v)
            if (const DB::Vehicle* car = DB::FindVehicle(IdOf(vehicles[v].Id)))
                byCategory[car->m_oCategory.Get64()] += vehicles[v].RacedTimes;
    }
    uint64_t pick = 0;
    // Does not replace a sum already held for id 0; it only makes sure there is one to start from.
    byCategory.emplace(0, 0);
    int64_t best = byCategory[0];
    // The map walks ids upwards and the comparison is strict: with totals of 4 for id 7 and 4 for
    // id 9, id 7 is picked.
    for (const auto& [id, total] : byCategory)
        if (total > best) {
            pick = id;
            best = total;
        }
    if (pick != FavouriteCategory.m_uiFavoriteHash) {
        if (const DB::Category* category = DB::FindCategory(IdOf(pick)))
            FavouriteCategory.Set(pick, category->m_Name);
        else
            FavouriteCategory.Clear();
    }

    // Favourite car of the block: the most distance over every category.
    std::map<uint64_t, int32_t> byCar;
    for (size_t c = 0; c < CategoriesStats.GetUsedCount(); ++c) {
        const StatsArray<VehicleStats>& vehicles = CategoriesStats[c].General.Vehicles;
        // Each category's distance is cut to a whole number before adding, so 10.6 and 10.6 give
        // 20.
        for (size_t v = 0; v < vehicles.GetUsedCount(); ++v) byCar[vehicles[v].Id] += int32_t(vehicles[v].DistanceRun);
    }
    FavouriteInfo& car = HallOfFameStats.General.FavouriteCar;
    for (const auto& [id, total] : byCar) {
        // Starts from the favourite kept by the reset, so a car must beat the stored distance.
        // From 500 stored for the first car and new totals of 700 and 900, the value goes to 700
        // and then the second car takes over with 900.
        if (!(uint32_t(total) > uint32_t(car.m_uiFavouritionValue))) continue;
        if (id != car.m_uiFavoriteHash) {
            const DB::Vehicle* record = DB::FindVehicle(IdOf(id));
            // A leading car the database lacks clears the favourite and ends the search, leaving
            // later ids unread.
            if (!record) {
                car.Clear();
                break;
            }
            car.Set(id, record->m_Texts);
        }
        // Needed for an unchanged car as well, whose total may have grown, and after Set, which
        // leaves the value alone.
        car.m_uiFavouritionValue = total;
    }
}

// Recomputes category by category and does the block last, since its values are drawn from the
// category entries.
void StatsContainer::RefreshDerivedStatistics()
{
    GlobalStats& block = GetActiveStats();
    for (size_t i = 0; i < block.CategoriesStats.GetUsedCount(); ++i) {
        CategoryStats& entry = block.CategoriesStats[i];
        entry.General.Recompute();
        entry.SinglePlayerOnlyStats.Recompute();
        entry.General.UpdateFavouriteDriver(block.Pilots, entry.Id);
    }
    block.RecomputeOwn();
}

bool StatsContainer::RecordCategoryEvent(const CategoryEventRecord& event)
{
    GlobalStats& block = GetActiveStats();
    // Claimed before anything is counted, so a failure leaves the counters unchanged.
    CategoryStats* category = block.ClaimCategory(event.category);
    if (!category) return false;
    EventExtendedStats& events = category->SinglePlayerOnlyStats;
    ++events.CompletedChamps;
    if (event.outcome == 1) ++events.ChampsWon;
    events.ChampsPoints += event.value;
    // The hall of fame gets the event through this new summing; it must not be counted there
    // directly as well.
    block.RecomputeOwn();
    return true;
}

bool StatsContainer::UpdateRaceStatistics(const ZUN::CObjectId& categoryId, const RaceOutcome& race,
                                          TracksRecordStats* records)
{
    // Comes before the category lookup, so the position is set even when the call then answers
    // false.
    if (!Race.PlayerFinished) Race.Position = -1;
    GlobalStats& block = GetActiveStats();
    CategoryStats* category = block.ClaimCategory(categoryId);
    if (!category) return false;
    // The category's entry has been claimed by now, so an unfinished race can still add an empty
    // one.
    if (!Race.PlayerFinished) return true;

    static constexpr uint64_t kAcademy = ZUN::Hash64("Academy");
    // A race that fails this test changes no counters, but the derived values below are still
    // recomputed.
    if (m_oAchievementStats.m_uiModeHash != kAcademy && (Race.HasCrossedFinishLine || race.online)) {
        GenericStats& general = category->General;
        if (race.hasPlayerVehicle) {
            // Whole seconds per race: 95.7 adds 95.
            general.RacedTime += int32_t(Race.RacedTime);
            general.DistanceRun += int32_t(Race.DistanceRun);
            general.GreenSectors += Race.GreenSectors;
            general.UsedRespawns += Race.UsedRespawns;
            general.UsedRewind += Race.UsedRewind;
            general.LongestSkid = std::max(general.LongestSkid, Race.LongestSkid);
            general.LongestJump = std::max(general.LongestJump, Race.LongestJump);
            general.HighestJump = std::max(general.HighestJump, Race.HighestJump);
        } else {
            // Without a player vehicle the race cannot be a win, yet it still counts as raced and
            // ends the win streak. This must precede the test for position 1 below.
            Race.Position = -1;
        }
        const bool won = Race.Position == 1;
        if (TrackStats* track = general.Tracks.FindOrClaim(Race.Track, true)) {
            ++track->RacedTimes;
            if (won) ++track->Won;
        }
        general.StageWonStreak().Update(won);
        // The hall of fame keeps its own run across categories: a win in one category and then one
        // in another make 1 in each but 2 here.
        block.HallOfFameStats.General.StageWonStreak().Update(won);
        general.NoDamageStreak().Update(!Race.VehicleDamaged);
        block.HallOfFameStats.General.NoDamageStreak().Update(!Race.VehicleDamaged);
        // A race without a driver id must not claim an entry, since 0 and the empty id stand for
        // no item.
        if (!IsFreeId(Race.Pilot))
            if (PilotStats* pilot = block.Pilots.FindOrClaim(Race.Pilot, true)) {
                ++pilot->RacedTimes;
                pilot->DistanceRun += Race.DistanceRun;
                pilot->m_CategoryID = categoryId.Get64();
                if (won) ++pilot->Won;
            }
        // Null for a car the database lacks or a full table; the rest of the race still counts.
        if (VehicleStats* vehicle = general.ClaimVehicle(IdOf(Race.Vehicle))) {
            ++vehicle->RacedTimes;
            vehicle->DistanceRun += Race.DistanceRun;
            if (won) ++vehicle->Won;
        }
        // Stages keep their surface on the rally they belong to.
        const DB::Rally* rally = DB::FindRallyOfStage(IdOf(Race.Track));
        // A stage that belongs to no rally adds to no rally entry and, further down, to no
        // surface.
        if (rally)
            if (RallyStats* entry = category->SinglePlayerOnlyStats.Rallies.FindOrClaim(rally->GetId().Get64(), true))
                ++entry->StagesRacedOnRally;
        if (const DB::Track* track = DB::FindTrack(IdOf(Race.Track))) {
            // A stage without a surface counts under none.
            SurfaceStats* surface = !rally || rally->m_szSurface.empty()
                                        ? nullptr
                                        : general.Surfaces.FindOrClaim(ZUN::CObjectId(rally->m_szSurface.c_str()).Get64(), true);
            if (surface) {
                ++surface->RacedTimes;
                if (won) ++surface->WonTimes;
            }
            if (track->m_bIsSuperSingleStage) {
                // Added at this point because Recompute cannot derive it; the hall of fame
                // receives it through AddFrom.
                ++general.RacedSSStages;
                if (won) ++general.WonSSStages;
            }
        }
        // Uses the "Race" record as it stands, so it follows the position and counters above but
        // does not depend on them.
        if (!race.online && records) UpdateTrackRecord(*records, race.driverName);
    }
    // The category comes first and the block after it, as the hall of fame is summed from the
    // category entries.
    category->General.Recompute();
    category->SinglePlayerOnlyStats.Recompute();
    category->General.UpdateFavouriteDriver(block.Pilots, category->Id);
    block.RecomputeOwn();
    return true;
}

bool StatsContainer::UpdateTrackRecord(TracksRecordStats& records, const char16_t* driverName)
{
    if (!Race.HasCrossedFinishLine) return false;
    // May claim a table for the track even if the run then fails to rank.
    SingleTrackRecordStats* table = records.GetTrack(Race.Track);
    if (!table) return false;
    // The race's own run carries the name too: the last race's place among the records is
    // found by name, car and time.
    Race.TrackTime.SetPlayerName(driverName);
    // The name has to be set by now, because the table stores a copy of the run and FindRank
    // compares names.
    return table->Record(Race.TrackTime);
}

float GlobalStats::GetTotalRacedTime() const
{
    float total = 0.0f;
    for (size_t i = 0; i < CategoriesStats.GetUsedCount(); ++i) {
        const int32_t seconds = CategoriesStats[i].General.RacedTime;
        const int32_t days = seconds / 86400;
        const int32_t hours = seconds / 3600 % 24;
        // Leaves the seconds out: 3725 becomes 1 hour and 2 minutes, 3720. The cut is made per
        // category, so two categories of 90 seconds give 120, not 180.
        const int32_t minutes = seconds / 60 % 60;
        total += float(days * 86400 + hours * 3600 + minutes * 60);
    }
    return total;
}

float GlobalStats::GetTotalDistanceRun() const
{
    float total = 0.0f;
    for (size_t i = 0; i < CategoriesStats.GetUsedCount(); ++i) {
        const uint32_t metres = uint32_t(CategoriesStats[i].General.DistanceRun);
        // Whole division drops the metres below a kilometre: 2750 counts as 2000, and two
        // categories of 1900 give 2000 rather than 3000.
        total += float(metres / 1000u * 1000u);
    }
    return total;
}

} // namespace GameStats
