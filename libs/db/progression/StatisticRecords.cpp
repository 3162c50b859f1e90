/*
 * Registers every statistics record with the metadata system, pairing a text key with a pointer to
 * each data member. The records nest: GlobalStats holds the general, race, championship and career
 * records, and these hold further records or arrays of them. A query path walks that nesting by
 * key, so "TestStats/General/Tracks/iRacedTimes" goes from the published object through three
 * registered members. A key is therefore a contract with the queries and the saved data, and
 * renaming a C++ field must leave its string alone.
 */
#include "libs/db/progression/StatisticRecords.h"

namespace dblib {

ZUN_METADATA_DEFINE(PilotStats, "PilotStats")
{
    // The parent named here must match the C++ base. PilotStats, TrackStats and TeamStats derive
    // from Statistic and name it; the other records have no base and name none.
    c.Parent<Statistic>();
    c.Member("Id", &PilotStats::Id);
    c.Member("Won", &PilotStats::Won);
    c.Member("Raced", &PilotStats::Raced);
}

ZUN_METADATA_DEFINE(TrackStats, "TrackStats")
{
    c.Parent<Statistic>();
    c.Member("Id", &TrackStats::Id);
    c.Member("Pilots", &TrackStats::Pilots);
    // This key carries a prefix its neighbours lack, and query paths must spell it the same way.
    c.Member("iRacedTimes", &TrackStats::iRacedTimes);
    c.Member("HumanWon", &TrackStats::HumanWon);
}

ZUN_METADATA_DEFINE(TeamStats, "TeamStats")
{
    c.Parent<Statistic>();
    c.Member("Id", &TeamStats::Id);
    c.Member("HumanWonRaces", &TeamStats::HumanWonRaces);
}

ZUN_METADATA_DEFINE(GenericStats, "GenericStats")
{
    c.Member("WonInARowWithoutFall", &GenericStats::WonInARowWithoutFall);
    c.Member("WonInARow", &GenericStats::WonInARow);
    // A path through an array reaches the member in each element. With three tracks raced 3, 7 and
    // 5 times, "max" gives 7, "sum" 15 and "count" 3.
    c.Member("Tracks", &GenericStats::Tracks);
    c.Member("Teams", &GenericStats::Teams);
}

ZUN_METADATA_DEFINE(RaceLapStats, "RaceLapStats")
{
    c.Member("BrakeTime", &RaceLapStats::BrakeTime);
    c.Member("MaxSpeed", &RaceLapStats::MaxSpeed);
    c.Member("LapTime", &RaceLapStats::LapTime);
    c.Member("MinSpeed", &RaceLapStats::MinSpeed);
    c.Member("TrajectoryDistance", &RaceLapStats::TrajectoryDistance);
    c.Member("SkidTime", &RaceLapStats::SkidTime);
}

ZUN_METADATA_DEFINE(PilotRaceStats, "PilotRaceStats")
{
    c.Member("HumanTireHash", &PilotRaceStats::HumanTireHash);
    c.Member("DistanceFromPrevious", &PilotRaceStats::DistanceFromPrevious);
    c.Member("DistanceFromNext", &PilotRaceStats::DistanceFromNext);
    c.Member("DamagePercent", &PilotRaceStats::DamagePercent);
    c.Member("WingInclination", &PilotRaceStats::WingInclination);
    // A flag is compared with the operand as text: "true" in any case means true, and any other
    // word means false.
    c.Member("Aid_Abs", &PilotRaceStats::Aid_Abs);
    c.Member("Aid_Esp", &PilotRaceStats::Aid_Esp);
    c.Member("Aid_Tcs", &PilotRaceStats::Aid_Tcs);
}

ZUN_METADATA_DEFINE(RaceStats, "RaceStats")
{
    // The pilot is registered as a 64-bit id, and a query operand such as "PILOT_7" matches when
    // it hashes to the same id.
    c.Member("Pilot", &RaceStats::Pilot);
    c.Member("Track", &RaceStats::Track);
    c.Member("Position", &RaceStats::Position);
    c.Member("BrakeTime", &RaceStats::BrakeTime);
    c.Member("Laps", &RaceStats::Laps);
    // The fixed character arrays are registered as texts, which queries compare without regard to
    // case: "rAIN" matches "Rain".
    c.Member("RaceType", &RaceStats::RaceType);
    c.Member("DifficultyLevel", &RaceStats::DifficultyLevel);
    c.Member("Weather", &RaceStats::Weather);
    c.Member("WeatherType", &RaceStats::WeatherType);
    c.Member("VehicleCategory", &RaceStats::VehicleCategory);
    c.Member("MaxSpeed", &RaceStats::MaxSpeed);
    c.Member("TrajectoryDistance", &RaceStats::TrajectoryDistance);
    c.Member("SkidTime", &RaceStats::SkidTime);
    // This is a record, not a value, so a path has to go on to one of its members, such as
    // "Race/HumanPilot/Aid_Abs", before a test can hold.
    c.Member("HumanPilot", &RaceStats::HumanPilot);
    c.Member("Lap", &RaceStats::Lap);
}

// Built with its holder's class; not saved with the statistics.
ZUN_METADATA_DEFINE(Weekend, "Weekend")
{
    c.SavedByDefault(false);
    c.Member("Track", &Weekend::Track);
    c.Member("RacesWon", &Weekend::RacesWon);
    c.Member("WonPoints", &Weekend::WonPoints);
    c.Member("Superpole", &Weekend::Superpole);
    c.Member("FastestLapsInRaces", &Weekend::FastestLapsInRaces);
    c.Member("Race1Won", &Weekend::Race1Won);
    c.Member("Race2Won", &Weekend::Race2Won);
}

ZUN_METADATA_DEFINE(ChampionshipStats, "ChampionshipStats")
{
    c.Member("Weekends", &ChampionshipStats::Weekends);
    c.Member("RemainingWeekends", &ChampionshipStats::RemainingWeekends);
    c.Member("CurrWeekend", &ChampionshipStats::CurrWeekend);
    c.Member("DifficultyLevel", &ChampionshipStats::DifficultyLevel);
    // Query paths must use this exact spelling, which is the same in the key and the field.
    c.Member("RankingPostion", &ChampionshipStats::RankingPostion);
    c.Member("Pilot", &ChampionshipStats::Pilot);
    c.Member("Aid_Abs", &ChampionshipStats::Aid_Abs);
    c.Member("Aid_Esp", &ChampionshipStats::Aid_Esp);
    c.Member("Aid_Tcs", &ChampionshipStats::Aid_Tcs);
    c.Member("Finished", &ChampionshipStats::Finished);
    c.Member("VehicleCategory", &ChampionshipStats::VehicleCategory);
    c.Member("TiresWearEnabled", &ChampionshipStats::TiresWearEnabled);
    c.Member("BikeDamagesEnabled", &ChampionshipStats::BikeDamagesEnabled);
    c.Member("RulesEnabled", &ChampionshipStats::RulesEnabled);
    c.Member("IsOfficialChampionship", &ChampionshipStats::IsOfficialChampionship);
}

ZUN_METADATA_DEFINE(CareerStats, "CareerStats")
{
    c.Member("Empty", &CareerStats::Empty);
    // From here a path to a weekend's value crosses two arrays, Championships and then Weekends.
    c.Member("Championships", &CareerStats::Championships);
}

ZUN_METADATA_DEFINE(ChallengeStats, "ChallengeStats")
{
    c.Member("CategoryHash", &ChallengeStats::CategoryHash);
    c.Member("WonBronzes", &ChallengeStats::WonBronzes);
    c.Member("WonSilvers", &ChallengeStats::WonSilvers);
    c.Member("WonGolds", &ChallengeStats::WonGolds);
    c.Member("WonPlatinums", &ChallengeStats::WonPlatinums);
}

// Built with its holder's class; not saved with the statistics.
ZUN_METADATA_DEFINE(VehicleSettingsPreset, "VehicleSettingsPreset")
{
    c.SavedByDefault(false);
    c.Member("Id", &VehicleSettingsPreset::Id);
    c.Member("TimesUsed", &VehicleSettingsPreset::TimesUsed);
}

ZUN_METADATA_DEFINE(GlobalStats, "GlobalStats")
{
    // Paths start at this class: the name the object was published under comes first, then one of
    // these keys, as in "TestStats/Race/Position".
    c.Member("General", &GlobalStats::General);
    c.Member("Race", &GlobalStats::Race);
    c.Member("Championship", &GlobalStats::Championship);
    c.Member("Career", &GlobalStats::Career);
    c.Member("Challenges", &GlobalStats::Challenges);
    c.Member("OnlineQuickraceWon", &GlobalStats::OnlineQuickraceWon);
    c.Member("OnlineChampionshipWon", &GlobalStats::OnlineChampionshipWon);
    c.Member("OnlineTimeAttackWon", &GlobalStats::OnlineTimeAttackWon);
    c.Member("ReversedOrderWonRaces", &GlobalStats::ReversedOrderWonRaces);
    c.Member("PlayedChallenges", &GlobalStats::PlayedChallenges);
    c.Member("SettingsPresets", &GlobalStats::SettingsPresets);
    c.Member("WonDecorations", &GlobalStats::WonDecorations);
    c.Member("DecorationsToWin", &GlobalStats::DecorationsToWin);
    c.Member("HumanRanDistance", &GlobalStats::HumanRanDistance);
    c.Member("RealismMode", &GlobalStats::RealismMode);
}

} // namespace dblib
