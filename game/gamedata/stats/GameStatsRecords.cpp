/*
 * Gives the statistics records their reflection data: a ZUN_METADATA_DEFINE block pairs text keys
 * with member pointers, so that generic code can reach a value by name. Plain records sit inside
 * others by value or in a StatsArray, while the four that derive from dblib::Statistic also
 * register that parent and answer a hashed type id. GlobalStats additionally gives members two
 * records down a dotted key through DeepMember; that key and the nested path lead to the same
 * storage, so a write through one shows through the other. Keys are text apart from the C++ names:
 * renaming a member leaves its key alone, and changing a key cuts it off from data stored under
 * the old one.
 */
#include "game/gamedata/stats/GameStatsRecords.h"

#include "platform/engine/Hash.h"

namespace GameStats {

namespace {

// Describes a member two records down under a dotted name of the outer class
// ("HallOfFameStats.General.StageWonInARow"), at the member's own offset.
template <typename M, typename S2, typename S, typename T>
ZUN::Metadata::Property& DeepMember(ZUN::Metadata::ClassBuilder<T>& c, const char* name, S T::*outer, S2 S::*middle,
                                    M S2::*inner)
{
    using ZUN::Metadata::Detail::OffsetOf;
    // NestedMember reaches only one record down, so what it returns describes the middle record.
    // The steps below rebuild that same property in place for the member inside it.
    ZUN::Metadata::Property& p = c.NestedMember(name, outer, middle);
    // Read before Construct sets the property up again and written back after it, so the flag
    // NestedMember chose is the one that stays.
    const bool saved = p.bSaved;
    // The accessor belongs to the middle record's type and does not fit M, so it goes before the
    // property is rebuilt.
    p.FreeAccessor();
    // The integer type here says nothing about M, since FavouriteInfo members pass through this
    // call as well; DescribeMember below is the call that is given M.
    p.Construct(name, ZUN::Metadata::kTypeInteger);
    p.bSaved = saved;
    // The three offsets add up to the distance from the start of T: with outer at 16, middle at 8
    // and inner at 12 the member lies at 36. This holds because each record contains the next by
    // value; a pointer or a growable array on the way could not be crossed like this.
    ZUN::Metadata::Detail::DescribeMember<M>(p, OffsetOf(outer) + OffsetOf(middle) + OffsetOf(inner), true);
    return p;
}

// The keys the game-stats registry files the registered records under.
constexpr uint64_t kStatsContainerId = ZUN::Hash64("StatsContainer");
// Hashed from the bare class name, without the namespace or the "GameStats_" and "GameStats::"
// forms the metadata names use, so the two kinds of name are not interchangeable.
constexpr uint64_t kTracksRecordStatsId = ZUN::Hash64("TracksRecordStats");
constexpr uint64_t kRaceStatsId = ZUN::Hash64("RaceStats");
constexpr uint64_t kGlobalStatsId = ZUN::Hash64("GlobalStats");
} // namespace

// Answers the address of a constant at namespace scope, which stays valid for the whole run; the
// caller owns nothing.
const uint64_t* StatsContainer::GetTypeId() const { return &kStatsContainerId; }
const uint64_t* TracksRecordStats::GetTypeId() const { return &kTracksRecordStatsId; }
const uint64_t* RaceStats::GetTypeId() const { return &kRaceStatsId; }
const uint64_t* GlobalStats::GetTypeId() const { return &kGlobalStatsId; }

// The argument is unnamed because only its type matters: it selects this overload for StatsMode.
const ZUN::Metadata::XmlEnum* GetXmlEnum(StatsMode)
{
    // The numbers must match the StatsMode enumerators, Offline 0 and Online 1; a new mode needs
    // an entry here too.
    static const ZUN::Metadata::XmlEnumItem kItems[] = {{"OFFLINE", 0}, {"ONLINE", 1}};
    // Both tables are static, so the pointer handed out outlives the call; they are built once, on
    // the first call.
    static const ZUN::Metadata::XmlEnum kTable(kItems);
    return &kTable;
}

// The registered class name is its own text. Some records use an underscore after GameStats and
// others the C++ form with colons, so a lookup has to use the exact spelling given here.
ZUN_METADATA_DEFINE(FavouriteInfo, "GameStats_FavouriteInfo")
{
    c.Member("m_uiFavoriteHash", &FavouriteInfo::m_uiFavoriteHash);
    // A fixed array of 128 UTF-16 units, so a name holds at most 127 characters and its closing
    // zero.
    c.Member("m_zsFavouriteName", &FavouriteInfo::m_zsFavouriteName);
    // For the favourite car and driver this is the distance in whole units; FavouriteInfo::Set
    // does not touch it.
    c.Member("m_uiFavouritionValue", &FavouriteInfo::m_uiFavouritionValue);
}

ZUN_METADATA_DEFINE(PilotStats, "GameStats::PilotStats")
{
    c.Member("Id", &PilotStats::Id);
    c.Member("RacedTimes", &PilotStats::RacedTimes);
    c.Member("Won", &PilotStats::Won);
    c.Member("DistanceRun", &PilotStats::DistanceRun);
    // One category per driver: the latest counted race overwrites it, and UpdateFavouriteDriver
    // filters by it.
    c.Member("m_CategoryID", &PilotStats::m_CategoryID);
}

ZUN_METADATA_DEFINE(VehicleStats, "GameStats::VehicleStats")
{
    c.Member("Id", &VehicleStats::Id);
    c.Member("RacedTimes", &VehicleStats::RacedTimes);
    c.Member("Won", &VehicleStats::Won);
    // A float here, while the DistanceRun of GenericStats is a whole number, so the two can drift
    // apart by the fractions cut off at each race.
    c.Member("DistanceRun", &VehicleStats::DistanceRun);
}

ZUN_METADATA_DEFINE(SurfaceStats, "GameStats::SurfaceStats")
{
    c.Member("Id", &SurfaceStats::Id);
    c.Member("RacedTimes", &SurfaceStats::RacedTimes);
    // The win counter is called WonTimes here, not Won as in the track, vehicle and pilot records;
    // the key follows that spelling.
    c.Member("WonTimes", &SurfaceStats::WonTimes);
}

ZUN_METADATA_DEFINE(TrackStats, "GameStats::TrackStats")
{
    c.Member("Id", &TrackStats::Id);
    c.Member("RacedTimes", &TrackStats::RacedTimes);
    c.Member("Won", &TrackStats::Won);
}

ZUN_METADATA_DEFINE(RallyStats, "GameStats::RallyStats")
{
    c.Member("Id", &RallyStats::Id);
    // Counts stages, not rallies. It decides whether the rally has been raced enough for its win
    // ratio to matter, while the ratio itself is taken over CompletedRallies.
    c.Member("StagesRacedOnRally", &RallyStats::StagesRacedOnRally);
    c.Member("CompletedRallies", &RallyStats::CompletedRallies);
    c.Member("RalliesWon", &RallyStats::RalliesWon);
}

ZUN_METADATA_DEFINE(TrackRecord, "GameStats::TrackRecord")
{
    c.Member("PlayerName", &TrackRecord::PlayerName);
    c.Member("UsedCar", &TrackRecord::UsedCar);
    // A record not yet set holds kNoRecordTime, 3600 seconds, rather than 0, so that it sorts
    // behind real times.
    c.Member("RecordTime", &TrackRecord::RecordTime);
}

ZUN_METADATA_DEFINE(SingleTrackRecordStats, "GameStats::SingleTrackRecordStats")
{
    c.Member("Id", &SingleTrackRecordStats::Id);
    // The count of held entries, m_iRecordCount, has no property; it starts at ten, and entries
    // never filled keep the 3600 second default.
    c.Member("Records", &SingleTrackRecordStats::Records);
}

ZUN_METADATA_DEFINE(TracksRecordStats, "GameStats::TracksRecordStats")
{
    c.Parent<dblib::Statistic>();
    // The array starts without places; GetTrack makes them on the first claim.
    c.Member("TrackRecords", &TracksRecordStats::TrackRecords);
}

ZUN_METADATA_DEFINE(RaceStats, "GameStats::RaceStats")
{
    c.Parent<dblib::Statistic>();
    c.Member("Pilot", &RaceStats::Pilot);
    c.Member("Track", &RaceStats::Track);
    c.Member("Vehicle", &RaceStats::Vehicle);
    c.Member("TrackTime", &RaceStats::TrackTime);
    c.Member("PlayerFinished", &RaceStats::PlayerFinished);
    c.Member("HasCrossedFinishLine", &RaceStats::HasCrossedFinishLine);
    // Counted from 1. UpdateRaceStatistics sets it to -1 for a race not finished or run without a
    // player vehicle, so only the value 1 reads as a win.
    c.Member("Position", &RaceStats::Position);
    c.Member("BestLapTime", &RaceStats::BestLapTime);
    c.Member("RaceResultTime", &RaceStats::RaceResultTime);
    c.Member("RacedTime", &RaceStats::RacedTime);
    c.Member("DistanceRun", &RaceStats::DistanceRun);
    c.Member("LongestSkid", &RaceStats::LongestSkid);
    c.Member("LongestJump", &RaceStats::LongestJump);
    c.Member("HighestJump", &RaceStats::HighestJump);
    c.Member("VehicleDamaged", &RaceStats::VehicleDamaged);
    c.Member("GreenSectors", &RaceStats::GreenSectors);
    c.Member("MaxGainedPositionsInSector", &RaceStats::MaxGainedPositionsInSector);
    c.Member("UsedRespawns", &RaceStats::UsedRespawns);
    c.Member("UsedRewind", &RaceStats::UsedRewind);
    // A new member of RaceStats also needs a line in its hand-written operator=, or copies and
    // Clear leave it out.
    c.Member("MaxVelocity", &RaceStats::MaxVelocity);
}

ZUN_METADATA_DEFINE(EventExtendedStats, "GameStats::EventExtendedStats")
{
    // The running streak and the best streak are separate keys; StatsStreak updates the pair
    // together.
    c.Member("CurrentRalliesWonInARow", &EventExtendedStats::CurrentRalliesWonInARow);
    c.Member("RalliesWonInARow", &EventExtendedStats::RalliesWonInARow);
    c.Member("CompletedChamps", &EventExtendedStats::CompletedChamps);
    c.Member("ChampsWon", &EventExtendedStats::ChampsWon);
    c.Member("ChampsPoints", &EventExtendedStats::ChampsPoints);
    c.Member("Rallies", &EventExtendedStats::Rallies);
    c.Member("RacedRallies", &EventExtendedStats::RacedRallies);
    c.Member("WonRallies", &EventExtendedStats::WonRallies);
    c.Member("DifferentRacedRallies", &EventExtendedStats::DifferentRacedRallies);
    // Holds a fraction from 0 to 1 despite the key: 3 wins in 4 rallies are stored as 0.75.
    c.Member("RallyVictoryPercentage", &EventExtendedStats::RallyVictoryPercentage);
    c.Member("FavouriteRally", &EventExtendedStats::FavouriteRally);
}

ZUN_METADATA_DEFINE(GenericStats, "GameStats::GenericStats")
{
    // Here the best run comes before the current one, the reverse of the stage wins below; the
    // keys keep them apart.
    c.Member("StageInARowWithoutDamage", &GenericStats::StageInARowWithoutDamage);
    c.Member("CurrentStageInARowWithoutDamage", &GenericStats::CurrentStageInARowWithoutDamage);
    c.Member("CurrentStageWonInARow", &GenericStats::CurrentStageWonInARow);
    c.Member("StageWonInARow", &GenericStats::StageWonInARow);
    c.Member("DistanceRun", &GenericStats::DistanceRun);
    c.Member("RacedTime", &GenericStats::RacedTime);
    c.Member("LongestSkid", &GenericStats::LongestSkid);
    c.Member("LongestJump", &GenericStats::LongestJump);
    c.Member("HighestJump", &GenericStats::HighestJump);
    c.Member("GreenSectors", &GenericStats::GreenSectors);
    c.Member("UsedRespawns", &GenericStats::UsedRespawns);
    c.Member("UsedRewind", &GenericStats::UsedRewind);
    c.Member("Tracks", &GenericStats::Tracks);
    c.Member("Vehicles", &GenericStats::Vehicles);
    c.Member("Surfaces", &GenericStats::Surfaces);
    c.Member("RacedStages", &GenericStats::RacedStages);
    // Counted as races end, since the entries in "Tracks" do not tell which stages are super
    // single stages.
    c.Member("RacedSSStages", &GenericStats::RacedSSStages);
    c.Member("WonStages", &GenericStats::WonStages);
    c.Member("WonSSStages", &GenericStats::WonSSStages);
    c.Member("DifferentRacedStages", &GenericStats::DifferentRacedStages);
    // A fraction as well: 1 win in 8 stages gives 0.125.
    c.Member("StageVictoryPercentage", &GenericStats::StageVictoryPercentage);
    c.Member("FavouriteStage", &GenericStats::FavouriteStage);
    c.Member("FavouriteCar", &GenericStats::FavouriteCar);
    c.Member("FavouriteDriver", &GenericStats::FavouriteDriver);
    c.Member("FavouriteSurface", &GenericStats::FavouriteSurface);
}

ZUN_METADATA_DEFINE(CategoryStats, "GameStats_CategoryStats")
{
    c.Member("Id", &CategoryStats::Id);
    // Both halves are held by value, which the dotted keys of GlobalStats rely on when they add up
    // offsets.
    c.Member("General", &CategoryStats::General);
    c.Member("SinglePlayerOnlyStats", &CategoryStats::SinglePlayerOnlyStats);
}

// The hall of fame's most read members are also reachable by one dotted name.
ZUN_METADATA_DEFINE(GlobalStats, "GameStats_GlobalStats")
{
    using G = GenericStats;
    using E = EventExtendedStats;
    // Member pointers fixed at compile time; they shorten the calls below and let the compiler
    // check each path against the types.
    constexpr auto hall = &GlobalStats::HallOfFameStats;
    constexpr auto general = &CategoryStats::General;
    constexpr auto single = &CategoryStats::SinglePlayerOnlyStats;
    c.Parent<dblib::Statistic>();
    c.Member("HallOfFameStats", &GlobalStats::HallOfFameStats);
    // The four favourites are whole FavouriteInfo records, so the dotted key yields id, name and
    // value together.
    DeepMember(c, "HallOfFameStats.General.FavouriteStage", hall, general, &G::FavouriteStage);
    DeepMember(c, "HallOfFameStats.General.FavouriteCar", hall, general, &G::FavouriteCar);
    DeepMember(c, "HallOfFameStats.General.FavouriteDriver", hall, general, &G::FavouriteDriver);
    DeepMember(c, "HallOfFameStats.General.FavouriteSurface", hall, general, &G::FavouriteSurface);
    // Hall of fame streaks are counted race by race and not summed from the categories, so this
    // differs from any category's own run.
    DeepMember(c, "HallOfFameStats.General.CurrentStageInARowWithoutDamage", hall, general, &G::CurrentStageInARowWithoutDamage);
    DeepMember(c, "HallOfFameStats.General.StageInARowWithoutDamage", hall, general, &G::StageInARowWithoutDamage);
    DeepMember(c, "HallOfFameStats.General.CurrentStageWonInARow", hall, general, &G::CurrentStageWonInARow);
    DeepMember(c, "HallOfFameStats.General.StageWonInARow", hall, general, &G::StageWonInARow);
    DeepMember(c, "HallOfFameStats.SinglePlayerOnlyStats.CurrentRalliesWonInARow", hall, single, &E::CurrentRalliesWonInARow);
    DeepMember(c, "HallOfFameStats.SinglePlayerOnlyStats.RalliesWonInARow", hall, single, &E::RalliesWonInARow);
    DeepMember(c, "HallOfFameStats.SinglePlayerOnlyStats.FavouriteRally", hall, single, &E::FavouriteRally);
    c.Member("CategoriesStats", &GlobalStats::CategoriesStats);
    c.Member("FavouriteCategory", &GlobalStats::FavouriteCategory);
    c.Member("Pilots", &GlobalStats::Pilots);
}

ZUN_METADATA_DEFINE(AchievementStats, "AchievementStats")
{
    using A = AchievementStats;
    c.Member("m_uiQelAccademyCompletedChallenges", &A::m_uiQelAccademyCompletedChallenges);
    c.Member("m_uiCompletedSingleStages", &A::m_uiCompletedSingleStages);
    c.Member("m_uiCompletedSameChampRallies", &A::m_uiCompletedSameChampRallies);
    c.Member("m_uiCompletedOfficialQelChamps", &A::m_uiCompletedOfficialQelChamps);
    c.Member("m_uiWonOfficialQelChamps", &A::m_uiWonOfficialQelChamps);
    c.Member("m_uiSingleStagePartyCompleted", &A::m_uiSingleStagePartyCompleted);
    // UpdateRaceStatistics compares this with the hash of "Academy" and counts nothing into the
    // tables on a match.
    c.Member("m_uiModeHash", &A::m_uiModeHash);
    c.Member("m_aUnlockedLevels", &A::m_aUnlockedLevels);
    c.Member("m_szCustomTeamName", &A::m_szCustomTeamName);
    c.Member("m_iCareerEventToComplete", &A::m_iCareerEventToComplete);
    c.Member("m_iOnlineRankLevel", &A::m_iOnlineRankLevel);
    c.Member("m_iOnlineSSSRankLevel", &A::m_iOnlineSSSRankLevel);
    c.Member("m_iOnlineSecondsRaced", &A::m_iOnlineSecondsRaced);
    c.Member("m_iOnlineSSSWon", &A::m_iOnlineSSSWon);
    c.Member("m_iPlayerCount", &A::m_iPlayerCount);
    c.Member("m_iLeadingPlayerCount", &A::m_iLeadingPlayerCount);
}

ZUN_METADATA_DEFINE(StatsContainer, "GameStats_StatsContainer")
{
    c.Parent<dblib::Statistic>();
    c.Member("Race", &StatsContainer::Race);
    c.Member("m_OfflineGameStats", &StatsContainer::m_OfflineGameStats);
    c.Member("m_OnlineGameStats", &StatsContainer::m_OnlineGameStats);
    // The key drops the prefix of the C++ member m_eStatsMode; the value selects which of the two
    // blocks above GetActiveStats answers.
    c.Member("StatsMode", &StatsContainer::m_eStatsMode);
    c.Member("m_oAchievementStats", &StatsContainer::m_oAchievementStats);
    c.Member("NumOfWonStars", &StatsContainer::NumOfWonStars);
}

// The element classes of the statistics arrays are built before the program starts, as
// every other record class is.
[[maybe_unused]] ZUN::Metadata::Class* const s_statsArrayClasses[] = {
    StatsArray<TrackStats>::GetMetaClass(),   StatsArray<RallyStats>::GetMetaClass(),
    StatsArray<VehicleStats>::GetMetaClass(), StatsArray<SurfaceStats>::GetMetaClass(),
    StatsArray<PilotStats>::GetMetaClass(),   StatsArray<SingleTrackRecordStats>::GetMetaClass(),
    StatsArray<CategoryStats>::GetMetaClass(),
};

} // namespace GameStats
