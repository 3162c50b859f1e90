// The filling routines the set-up and result pages share: nation records from the
// database, the texts of stage rows (length in the player's units, the stage's record
// holder and time) and of dates.
#pragma once
#include <cstdint>

#include "game/dataviews/ItemCheck.h"
#include "game/dataviews/RallyRecords.h"
#include "game/dataviews/ResultRecords.h"
#include "game/dataviews/VehicleRecords.h"
#include "libs/genericlib/GrowableArray.h"
#include "libs/genericlib/ObjectId.h"
#include "libs/text/TextEntry.h"

class TextDictionarySet;
namespace DB {
class IPilot;
class Vehicle;
struct Nation;
} // namespace DB
namespace GameData {
class EventResult;
}

namespace DataView {

// Yards in a metre, as the pages convert stage lengths.
inline constexpr float kYardsPerMetre = 1.09361f;

// "SpeedUnit" the text "METERS" or "YARDS" (left unset when the dictionaries lack it, or
// without dictionaries) and "Length" the length in that unit, truncated.
void SetLengthParams(TextLib::TextEntry& entry, uint32_t metres, bool metric, const TextDictionarySet* dictionaries);
// The entry becomes "DATE_TIME_FORMAT" with the date's and time's parameters; the packed
// time holds hour, minute and second from its lowest byte up.
void SetDateTimeText(TextLib::TextEntry& entry, uint32_t day, uint32_t month, uint16_t year, uint32_t packedTime);
// The "Time" text of a stage record: minutes and seconds on two digits, milliseconds as
// they are ("01:05:7" for 65.007 s).
void FormatRecordTime(float seconds, char* buffer, size_t size);
// Each row's "Description" gets the stage's name, its length and the stage record's holder
// and time.
void FillStageRowTexts(ZUN::CGrowableArray<Stage>& rows, const TrackRecord& record, bool metric,
                       const TextDictionarySet* dictionaries);

// A nation as the pages show it; "InUse" only for the given id (never for the empty id).
// Nothing happens for a null nation.
void FillNationRecord(Nation& out, const DB::Nation* nation, const ZUN::CObjectId& inUse);
// The same with the nation the database knows by that id.
void FillNationRecordById(Nation& out, const ZUN::CObjectId& nationId, const ZUN::CObjectId& inUse);
// Every nation of the database, in its order, the one in use marked. False, with the list
// empty, when memory runs out.
bool FillNationList(ZUN::CGrowableArray<Nation>& out, const ZUN::CObjectId& inUse);

// The bars of a car are out of this.
inline constexpr float kVehicleBarLimit = 10.0f;
// The tyre logo every car shows.
inline constexpr const char* kVehicleTyresLogo = "sponsor_small";
// The database's filter list of the drivers the pages offer.
inline constexpr const char* kDriverFilterList = "Driver";

// A car as the pages show it: its name (also as description), its maker's three logos
// (kept as they were when the database lacks the maker), its icon, its four bars out of
// 10, its power and traction. A null car clears the five pictures and nothing else.
void FillVehicleRecord(Vehicle& out, const DB::Vehicle* vehicle);

// A driver as the set-up and result pages show him: his team's name, his and his
// co-driver's nations (none in use), his car with his own car icon, his number; the wins
// are not counted here. A team, nation or car the database lacks leaves that member
// empty. "Enabled" unless the database's "Driver" filter list rules him out; without
// that list every driver is enabled. Nothing happens for a null driver.
void FillDriverRecord(Driver& out, const DB::IPilot* driver, const DB::Vehicle* vehicle);

// The saved progress of an academy challenge that make a pass or a mastery not the first.
inline constexpr uint32_t kChallengeSavedPassed = 32;
inline constexpr uint32_t kChallengeSavedMastered = 64;
// A challenge run has the player's entry and the ghost's.
inline constexpr uint32_t kChallengeEntryCount = 2;

// The result page of an academy challenge, from the challenge container's results: the
// time to beat, one row per entry in order (the player's, on player configuration 0,
// highlighted with his car's name, the other shown as the ghost driver), whether the
// player beat the time (a time equal to it is not a pass) or came first (mastered), and
// whether either is new against the challenge's saved progress. The flags and rows are rebuilt on every call. False, with
// no rows, when the run holds more than two entries or entries that are not challenge
// runs, or when memory runs out.
bool FillChallengeResults(ChallengeResults& out, const ZUN::CObjectId& challengeId, const ZUN::CObjectId& rosterId,
                          const GameData::EventResult& challengeRun, uint32_t savedProgress);

// The party standings: the first three places always, then only the human players' rows,
// in standings order; a human's row is highlighted and carries his player number (5 for
// the others); `humans` are the players' configurations in player order, each matched with
// a result's participant. Each row's driver comes from the roster entry of its result.
bool FillPartyStandings(ZUN::CGrowableArray<RallyPartyStandingsRow>& out, const GameData::EventResult& standings,
                        const ZUN::CObjectId& rosterId, const ZUN::CObjectId* humans, size_t humanCount);

// The career cars of a brand that no team drives, in the database's order, by their
// career ids; with `check` set, only those the check passes as career cars (no check
// passes none). A career car whose car record the database lacks has no brand. False,
// with the list empty, when memory runs out.
bool CollectUnteamedCareerVehicles(ZUN::CGrowableArray<ZUN::CObjectId>& out, const ZUN::CObjectId& brandId, bool check,
                                   const ItemCheck* filter);

} // namespace DataView
