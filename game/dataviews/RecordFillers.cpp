// The shared fillers of the set-up and result pages.
#include "game/dataviews/RecordFillers.h"

#include <cstdio>

#include "game/gamedata/results/EventResult.h"
#include "game/gamedata/results/ItemResults.h"
#include "game/gamedata/results/VehicleResultsItemResults.h"
#include "libs/db/ChallengeRecords.h"
#include "libs/db/career/CareerShopRecords.h"
#include "libs/db/Pilot.h"
#include "libs/db/Queries.h"
#include "libs/db/Roster.h"
#include "libs/db/Team.h"
#include "libs/db/VehicleRecords.h"
#include "libs/db/StageRecords.h"
#include "libs/text/TextDictionarySet.h"

namespace DataView {

namespace {

// Copies database records and run results into the menu records that the set-up and result pages
// show. The small fillers build on one another: a nation or a car goes into a driver record, and a
// driver record into each result row. A run's entry leads through the roster to a driver and a
// car. Null sources mostly leave the target as it was, so a filler that reuses a record empties
// the nested ones first. Fillers that build a list clear it at the start, and clear it again
// before returning false, so a half-built list is not left behind.
std::u16string Widen(const char* text)
{
    std::u16string out;
    // Each byte becomes one UTF-16 unit. The cast to unsigned char keeps a byte such as 0xE9 at
    // 0x00E9; where char is signed it would otherwise widen to 0xFFE9. Multi-byte text is not
    // decoded, which is enough for the digits and colons passed here.
    for (const char* c = text; *c; ++c) out.push_back(char16_t(static_cast<unsigned char>(*c)));
    return out;
}

// The format and the width must agree: a width above zero needs "%0*u", which takes the width as
// an extra argument, and a width of zero needs a plain "%u". A mismatch would print the width
// instead of the value or read an argument that was not passed.
void SetNumberParam(TextLib::TextEntry& entry, std::u16string_view name, const char* format, uint32_t value, int width)
{
    // Room for the longest value, 4294967295, with its ten digits and the terminator. The width is
    // a minimum, so with width 2 the value 7 gives "07" and 123 stays "123".
    char text[16];
    if (width > 0) std::snprintf(text, sizeof(text), format, width, value);
    else std::snprintf(text, sizeof(text), format, value);
    entry.SetParamText(name, Widen(text));
}

} // namespace

void SetLengthParams(TextLib::TextEntry& entry, uint32_t metres, bool metric, const TextDictionarySet* dictionaries)
{
    // The unit's text name doubles as the dictionary key looked up below. In yards 1000 m gives
    // 1093.61, cut to 1093.
    const char* unit = metric ? "METERS" : "YARDS";
    // The constant is single precision, the product taken wider, as the pages always did.
    const uint32_t length = metric ? metres : uint32_t(double(metres) * double(kYardsPerMetre));
    if (dictionaries && dictionaries->HasString(ZUN::CObjectId(unit), 0)) entry.SetParamName(u"SpeedUnit", unit, 0);
    SetNumberParam(entry, u"Length", "%u", length, 0);
}

void SetDateTimeText(TextLib::TextEntry& entry, uint32_t day, uint32_t month, uint16_t year, uint32_t packedTime)
{
    entry.SetFromName("DATE_TIME_FORMAT", 0);
    SetNumberParam(entry, u"yyyy", "%u", year, 0);
    SetNumberParam(entry, u"mm", "%0*u", month, 2);
    SetNumberParam(entry, u"dd", "%0*u", day, 2);
    // The packed time is taken apart byte by byte: 0x002D1E0E gives hour 14 (0x0E), minute 30
    // (0x1E) and second 45 (0x2D). The top byte is ignored.
    SetNumberParam(entry, u"hh", "%0*u", packedTime & 0xFFu, 2);
    SetNumberParam(entry, u"min", "%0*u", (packedTime >> 8) & 0xFFu, 2);
    SetNumberParam(entry, u"ss", "%0*u", (packedTime >> 16) & 0xFFu, 2);
}

void FormatRecordTime(float seconds, char* buffer, size_t size)
{
    // With no buffer, or one of size zero, nothing is written, not even a terminator. Otherwise
    // snprintf cuts a text that is too long and still terminates it.
    if (!buffer || size == 0) return;
    int minutes = 0, wholeSeconds = 0, milliseconds = 0;
    TextLib::SplitRaceTime(seconds, &minutes, &wholeSeconds, &milliseconds);
    std::snprintf(buffer, size, "%02u:%02u:%u", unsigned(minutes), unsigned(wholeSeconds), unsigned(milliseconds));
}

// The holder and the time belong to the one track record, so they are worked out once before the
// loop and are the same in each row; the stage name and the length come from the row itself.
void FillStageRowTexts(ZUN::CGrowableArray<Stage>& rows, const TrackRecord& record, bool metric,
                       const TextDictionarySet* dictionaries)
{
    char time[32];
    FormatRecordTime(record.RecordTime, time, sizeof(time));
    // The name may fill its array without a terminator, so the scan also stops at the array's end.
    size_t nameLength = 0;
    while (nameLength < std::size(record.PlayerName) && record.PlayerName[nameLength]) ++nameLength;
    const std::u16string_view holder(record.PlayerName, nameLength);
    for (Stage& row : rows) {
        row.Description.SetParamEntry(u"StageName", row.Name);
        // A negative length counts as zero; cast directly, -1 would show as 4294967295 metres.
        SetLengthParams(row.Description, uint32_t(row.Length < 0 ? 0 : row.Length), metric, dictionaries);
        row.Description.SetParamText(u"Name", holder);
        row.Description.SetParamText(u"Time", Widen(time));
    }
}

void FillNationRecord(Nation& out, const DB::Nation* nation, const ZUN::CObjectId& inUse)
{
    // The record keeps its earlier content here, so a caller that reuses one has to empty it
    // first, as FillDriverRecord does.
    if (!nation) return;
    out.Key = nation->m_oId;
    out.Name = nation->m_Texts;
    out.Logo = nation->m_szFlagTexture.c_str();
    out.BigLogo = nation->m_szBigFlagTexture.c_str();
    out.New = false;
    // The empty id is ruled out before the comparison, so callers with no nation in use can pass a
    // default id.
    out.InUse = !inUse.IsEmpty() && inUse.IsEqual(nation->m_oId);
}

void FillNationRecordById(Nation& out, const ZUN::CObjectId& nationId, const ZUN::CObjectId& inUse)
{
    FillNationRecord(out, DB::FindNation(nationId), inUse);
}

bool FillNationList(ZUN::CGrowableArray<Nation>& out, const ZUN::CObjectId& inUse)
{
    // Cleared before the resize so that no row carries over content from an earlier fill.
    out.Clear();
    const size_t count = DB::GetNationCount();
    if (!out.Resize(count)) {
        out.Clear();
        return false;
    }
    for (size_t i = 0; i < count; ++i) FillNationRecord(out[i], DB::GetNation(i), inUse);
    return true;
}

void FillVehicleRecord(Vehicle& out, const DB::Vehicle* vehicle)
{
    // Name, key, bars and power stay as they were; a caller that wants no trace of an earlier car
    // must reset the whole record.
    if (!vehicle) {
        out.Icon = nullptr;
        out.Logo = nullptr;
        out.LogoBig = nullptr;
        out.LogoPic = nullptr;
        out.TyresLogo = nullptr;
        return;
    }
    out.Name = vehicle->m_Texts;
    out.Description = vehicle->m_Texts;
    out.Key = vehicle->GetId();
    if (const DB::Manufacturer* brand = DB::FindManufacturer(vehicle->m_oManufacturer)) {
        out.Logo = brand->m_szBrandTextureName.c_str();
        out.LogoBig = brand->m_szBrandTextureNameBig.c_str();
        out.LogoPic = brand->m_szBrandTextureNamePic.c_str();
    }
    out.Icon = vehicle->m_szIcon.c_str();
    out.TyresLogo = kVehicleTyresLogo;
    out.MaxSpeedBar = vehicle->m_fMaxSpeed;
    out.AccelerationBar = vehicle->m_fAcceleration;
    out.HandlingBar = vehicle->m_fHandling;
    out.OverallBar = vehicle->m_fOverall;
    out.MaxSpeedBarLimit = kVehicleBarLimit;
    out.AccelerationBarLimit = kVehicleBarLimit;
    out.HandlingBarLimit = kVehicleBarLimit;
    out.OverallBarLimit = kVehicleBarLimit;
    out.Power.CV = vehicle->m_iPowerCV;
    out.Power.RPM = vehicle->m_iPowerRPM;
    out.Traction = vehicle->m_Traction;
}

// Fills the driver part of a result row too, for both the challenge and the party pages. The win
// counters are set to zero on each call, so counts must be written after it.
void FillDriverRecord(Driver& out, const DB::IPilot* driver, const DB::Vehicle* vehicle)
{
    if (!driver) return;
    out.Key = driver->GetId();
    out.Preview = driver->GetPicture().c_str();
    const DB::ITeam* team = DB::FindTeam(driver->GetTeam());
    out.TeamName = team ? team->GetText() : TextLib::TextEntry();
    out.Name = driver->GetCompleteName();
    out.Trivia = driver->GetTrivia();
    out.CoDriverName = driver->GetCodriverCompleteName();
    // Emptied first: a nation the database lacks fills nothing.
    out.Nation = Nation();
    out.CoDriverNation = Nation();
    FillNationRecordById(out.Nation, driver->GetNation(), ZUN::CObjectId());
    FillNationRecordById(out.CoDriverNation, driver->GetCodriverNation(), ZUN::CObjectId());
    // Emptied first as well: a car the database lacks shows nothing of an earlier one.
    out.Car = Vehicle();
    if (vehicle) {
        FillVehicleRecord(out.Car, vehicle);
        // Must follow FillVehicleRecord, which has just written the car's general icon into the
        // same member.
        out.Car.Icon = driver->GetCarIcon().c_str();
    }
    out.RaceNumber = 0;
    out.SpecialStageWins = 0;
    out.RallyWins = 0;
    out.ChampionshipWins = 0;
    out.Number = driver->GetNumber();
    out.Enabled = !DB::IsExcludedByList(ZUN::CObjectId(kDriverFilterList), driver->GetId());
}

// Works in three steps: reset the flags and rows, copy the run into a typed result, then build a
// row per entry. The first-time flags come last because they depend on what the player's row
// decided.
bool FillChallengeResults(ChallengeResults& out, const ZUN::CObjectId& challengeId, const ZUN::CObjectId& rosterId,
                          const GameData::EventResult& challengeRun, uint32_t savedProgress)
{
    out.Passed = false;
    out.PassedFirstTime = false;
    out.Mastered = false;
    out.MasteredFirstTime = false;
    out.Results.Result.Clear();
    // Read before the rows, since the player's row is compared with it. When the challenge is not
    // found the member keeps its earlier value.
    if (const DB::Challenge* challenge = DB::FindChallenge(challengeId)) out.TimeToBeat = challenge->m_fTimeToBeat;

    // The run is read through a result of challenge entries of its own: a run of another
    // kind or of more entries is refused whole.
    GameData::EventResult run;
    // The order matters: the entries are created as challenge entries first and the run is copied
    // into them after, which is what the static_cast in the loop relies on.
    if (!run.CreateChallengeItems(kChallengeEntryCount) || !run.CopyFrom(challengeRun)) return false;
    const int32_t player = run.FindResultIndex(ParticipantId(DB::GetPlayerConfigByNumber(0)));
    for (uint32_t i = 0; i < run.GetCount(); ++i) {
        const auto* entry = static_cast<const GameData::ChallengeItemResults*>(run.GetResult(i));
        BaseResultRow* row = out.Results.Result.EmplaceBack();
        if (!row) {
            out.Results.Result.Clear();
            return false;
        }
        // Entries are taken in finishing order, so the place is the index plus one.
        row->Position = int32_t(i) + 1;
        row->RaceTime = entry->GetVehicleResults().fRaceTime;
        // The entry's object hash is the key into the roster, which names both the driver and the
        // car.
        const DB::RosterEntry& roster = DB::FindRosterEntry(rosterId, entry->GetGameObjHash());
        FillDriverRecord(row->Pilot, DB::FindPilot(roster.m_oDriver), DB::FindVehicle(roster.m_oVehicle));
        if (int32_t(i) == player) {
            row->State = HIGHLIGHTED;
            // A run retired from never reached the line: its time beats nothing.
            const bool finished = entry->GetVehicleResults().bFinish;
            // The comparison is strict: against 90.0 s a run of 89.9 s passes and one of 90.0 s
            // does not.
            out.Passed = finished && out.TimeToBeat > row->RaceTime;
            // Index 0 is first place. Mastery does not look at the time to beat, so the two flags
            // are independent.
            out.Mastered = finished && player == 0;
            // Taken from the row just filled, so FillDriverRecord has to run before this.
            out.CarName = row->Pilot.Car.Name;
        } else {
            row->State = DEFAULT;
            // Replaces the driver's real name written by FillDriverRecord; done earlier, it would
            // be overwritten.
            row->Pilot.Name.SetFromName("GHOST_DRIVER", 0);
        }
    }
    // A saved mastery counts as an earlier pass too: with 64 saved neither flag can be set, with
    // 32 only the mastery can still be new.
    out.PassedFirstTime = out.Passed && savedProgress != kChallengeSavedPassed && savedProgress != kChallengeSavedMastered;
    out.MasteredFirstTime = out.Mastered && savedProgress != kChallengeSavedMastered;
    return true;
}

// Positions are those of the full standings, so they may jump: with humans in 2nd and 7th place
// the rows show 1, 2, 3 and 7. Without a humans array no row is highlighted and at most three
// appear.
bool FillPartyStandings(ZUN::CGrowableArray<RallyPartyStandingsRow>& out, const GameData::EventResult& standings,
                        const ZUN::CObjectId& rosterId, const ZUN::CObjectId* humans, size_t humanCount)
{
    // The number shown for a driver no player drives.
    constexpr int32_t kNoPlayer = 5;
    out.Clear();
    for (uint32_t b = 0; b < standings.GetCount(); ++b) {
        const GameData::ItemResults* entry = standings.GetResult(b);
        if (!entry) continue;
        const ZUN::CObjectId& driverId = entry->GetGameObjHash();
        int32_t player = kNoPlayer;
        // A human's entry is his player configuration's participant (the driver is only the
        // one he chose).
        for (size_t h = 0; humans && h < humanCount; ++h)
            if (entry->GetParticipant() == ParticipantId(humans[h])) {
                player = int32_t(h);
                break;
            }
        // Tested only after the search for a human, as a player below third place must still get
        // his row.
        if (b >= 3 && player == kNoPlayer) continue;
        RallyPartyStandingsRow* row = out.EmplaceBack();
        if (!row) {
            out.Clear();
            return false;
        }
        BaseResultRow& base = row->BaseInfo;
        // Uses the standings index and not the row count, so skipped entries leave gaps.
        base.Position = int32_t(b) + 1;
        const DB::RosterEntry& roster = DB::FindRosterEntry(rosterId, driverId);
        FillDriverRecord(base.Pilot, DB::FindPilot(roster.m_oDriver), DB::FindVehicle(roster.m_oVehicle));
        base.State = player != kNoPlayer ? HIGHLIGHTED : DEFAULT;
        base.PlayerNumber = player;
    }
    return true;
}

// The list receives career ids, while the team and car lookups go through the career record's
// vehicle key; the two ids must not be mixed up.
bool CollectUnteamedCareerVehicles(ZUN::CGrowableArray<ZUN::CObjectId>& out, const ZUN::CObjectId& brandId, bool check,
                                   const ItemCheck* filter)
{
    out.Clear();
    const size_t count = DB::GetCareerVehicleCount();
    for (size_t i = 0; i < count; ++i) {
        const DB::CareerVehicle* career = DB::GetCareerVehicle(i);
        if (!career || DB::FindTeamByRecordId(career->m_oVehicleKey)) continue;
        const DB::Vehicle* vehicle = DB::FindVehicle(career->m_oVehicleKey);
        if (!vehicle || !vehicle->m_oManufacturer.IsEqual(brandId)) continue;
        // With the check asked for but no filter given every car is skipped, so the result is an
        // empty list and still true.
        if (check && (!filter || !filter->Check(ItemCheck::kCareerVehicle, career->GetId()))) continue;
        if (!out.PushBack(career->GetId())) {
            out.Clear();
            return false;
        }
    }
    return true;
}

} // namespace DataView
