// The filling routines the set-up and result pages share: nation records from the
// database, the texts of stage rows (length in the player's units, the stage's record
// holder and time) and of dates.
#pragma once
#include <cstdint>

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

// A driver as the set-up and result pages show him: his team's name, his and his
// co-driver's nations (none in use), his car's key with his own car icon, his number; the
// wins are not counted here. A team, nation or car the database lacks leaves that member
// empty. The database keeps no filter list of drivers, so every driver is enabled.
// Nothing happens for a null driver.
void FillDriverRecord(Driver& out, const DB::IPilot* driver, const DB::Vehicle* vehicle);

// The party standings: the first three places always, then only the human players' rows,
// in standings order; a human's row is highlighted and carries his player number (5 for
// the others). Each row's driver comes from the roster entry of its result.
bool FillPartyStandings(ZUN::CGrowableArray<RallyPartyStandingsRow>& out, const GameData::EventResult& standings,
                        const ZUN::CObjectId& rosterId, const ZUN::CObjectId* humans, size_t humanCount);

} // namespace DataView
