/*
 * Turns one cell of a query's rows into what a list column shows: a text, an image id, a state
 * number or a widget's visibility. The caller hands in the rows, a path and a row number; the text
 * and image functions fill `out` and return true, or return false when the cell has nothing to
 * show. Other columns of the same row, read by fixed names such as "Retired" or "Disconnected",
 * can override the cell's own value. Times are measured against row 0, so those columns count on
 * the leader standing first. Nothing is kept between calls.
 */
#include "game/registration/GameValueFormatters.h"

#include <cstdio>
#include <string>

#include "libs/db/ChampionshipPoints.h"
#include "libs/db/Queries.h"
#include "libs/db/TableRecords.h"
#include "libs/genericlib/MetadataProperty.h"
#include "libs/genericlib/MetadataQuery.h"
#include "libs/text/TextEntry.h"
#include "libs/widget/DynamicMetadataModel.h"
#include "libs/widget/TimeGapText.h"
#include "libs/widget/ValueFormatters.h"
#include "platform/engine/String.h"

namespace Registration {

namespace {

using Rows = MetadataQuery;
using Text = TextLib::TextEntry;
using Id = ZUN::CObjectId;

// A path that reaches no value supplies nothing, whatever the kind.
bool Has(const Rows& rows, const char* path, uint32_t row) { return Widgets::HasItemValue(rows, path, row); }

// The whole times of this group go through here, so that they share one precision and one format
// entry.
void RaceTime(Text& out, float seconds) { Text::SetRaceTime(out, seconds, 2, "TIME_FORMAT_2"); }

// This row's time against the leader's (row 0 of the same column): the gap cuts both times
// to hundredths first, the difference subtracts the floats.
void Gap(const Rows& rows, const char* path, uint32_t row, Text& out)
{
    // Callers deal with row 0 before they come here, since the leader against itself would give a
    // gap of zero.
    Widgets::FormatTimeDifference(out, rows.GetItemFloat(path, row), rows.GetItemFloat(path, 0), 2, true);
}
void Difference(const Rows& rows, const char* path, uint32_t row, Text& out)
{
    // With a leader at 100.009 and this row at 100.011, the subtraction hands on about 0.002,
    // while Gap compares 100.00 with 100.01 and gets 0.01. The two are not interchangeable in a
    // column.
    Widgets::FormatTimeGap(out, rows.GetItemFloat(path, row) - rows.GetItemFloat(path, 0), 2, true);
}

// Two values are reserved: -2 gives no text at all, while -1 counts as shown and puts the
// EMPTY_STRING text in the cell. Other numbers, 0 included, are printed as they are.
bool Point(const Rows& rows, const char* path, uint32_t row, Text& out)
{
    if (!Has(rows, path, row)) return false;
    const int32_t value = rows.GetItemInt(path, row);
    if (value == -2) return false;
    if (value == -1) out.SetFromName("EMPTY_STRING", 9);
    else out.SetNumber(value);
    return true;
}

// Here the path leads to a nested query instead of a plain value, and the answer is read from that
// query's first row. No nested row, or one not included, gives no text; an included row that has
// not raced gets the EMPTY_STRING text, so 0 points appear only for one that has.
bool OverviewPoint(const Rows& rows, const char* path, uint32_t row, Text& out)
{
    Rows found;
    if (!rows.SelectFromItem(path, found, row) || found.GetCount() == 0) return false;
    if (!found.GetItemBool("IsIncluded", 0)) return false;
    if (found.GetItemBool("HasRaced", 0)) out.SetNumber(found.GetItemInt("Point", 0));
    else out.SetFromName("EMPTY_STRING", 9);
    return true;
}

// The cell holds a result, not points: the database turns it into points first, and a result worth
// 0 points shows no text.
bool PowerStagePoints(const Rows& rows, const char* path, uint32_t row, Text& out)
{
    if (!Has(rows, path, row)) return false;
    const int32_t points = DB::GetPowerStagePoints(rows.GetItemUInt(path, row));
    if (points == 0) return false;
    out.SetFromName("ADDITIONAL_POINTS", 0);
    // Zero has been turned away above; the cast also counts on the points not being negative.
    out.SetParamUInt(u"Points", uint32_t(points));
    return true;
}

bool TimeAndGap(const Rows& rows, const char* path, uint32_t row, Text& out)
{
    if (!Has(rows, path, row)) return false;
    if (row == 0) RaceTime(out, rows.GetItemFloat(path, row));
    else Difference(rows, path, row, out);
    return true;
}

// Retirement is tested before the time is read, so a retired row shows DNF even when it holds a
// time.
bool SpecialStageTime(const Rows& rows, const char* path, uint32_t row, Text& out)
{
    if (!Has(rows, path, row)) return false;
    if (rows.GetItemBool("Retired", row)) out.SetFromName("DNF", 0);
    else RaceTime(out, rows.GetItemFloat(path, row));
    return true;
}

bool SpecialStageGap(const Rows& rows, const char* path, uint32_t row, Text& out)
{
    if (!Has(rows, path, row)) return false;
    // The leader has no gap to show, and a retired row stays blank here because SpecialStageTime
    // already carries its DNF.
    if (rows.GetItemBool("Retired", row) || row == 0) return false;
    Gap(rows, path, row, out);
    return true;
}

// Unlike RallyTime, a retired row gets no text here instead of DNF.
bool ChallengeResultTime(const Rows& rows, const char* path, uint32_t row, Text& out)
{
    if (!Has(rows, path, row)) return false;
    if (rows.GetItemBool("Retired", row)) return false;
    return TimeAndGap(rows, path, row, out);
}

bool PenaltyTime(const Rows& rows, const char* path, uint32_t row, Text& out)
{
    if (!Has(rows, path, row)) return false;
    const float seconds = rows.GetItemFloat(path, row);
    // Written as a negated comparison so that a NaN is turned away together with zero and negative
    // values.
    if (!(seconds > 0.0f)) return false;
    char buffer[16];
    // The fraction is dropped and the number padded to two digits: 5.9 gives "05", 12.0 gives
    // "12", and 0.4 passes the test above yet shows "00".
    std::snprintf(buffer, sizeof buffer, "%0*i", 2, int(seconds));
    out.SetFromName("PENALTY_TIME_FORMAT", 0);
    out.SetParamText(u"TIME", ZUN::Latin1ToUtf16(buffer));
    return true;
}

bool RallyTime(const Rows& rows, const char* path, uint32_t row, Text& out)
{
    if (!Has(rows, path, row)) return false;
    // In these rows the flag sits one level down, under BaseInfo, and not beside the time as in
    // the stage results.
    if (rows.GetItemBool("BaseInfo/Retired", row)) {
        out.SetFromName("DNF", 0);
        return true;
    }
    return TimeAndGap(rows, path, row, out);
}

// A player who disconnected or did not finish gets the EMPTY_STRING text and the cell still counts
// as shown; the reason itself is given by OLRaceDiff.
bool OLRaceTime(const Rows& rows, const char* path, uint32_t row, Text& out)
{
    if (!Has(rows, path, row)) return false;
    if (rows.GetItemBool("Disconnected", row) || rows.GetItemBool("DidNotFinish", row)) {
        Text empty;
        empty.SetFromName("EMPTY_STRING", 6);
        out.Assign(empty);
    } else {
        RaceTime(out, rows.GetItemFloat(path, row));
    }
    return true;
}

// The order of the tests decides the text: disconnection wins over not finishing, and both are
// reported even for row 0. A leader who finished has no difference to show.
bool OLRaceDiff(const Rows& rows, const char* path, uint32_t row, Text& out)
{
    if (!Has(rows, path, row)) return false;
    if (rows.GetItemBool("Disconnected", row)) out.SetFromName("OL_RESULTS", 0);
    else if (rows.GetItemBool("DidNotFinish", row)) out.SetFromName("OL_RESULTS", 1);
    else if (row == 0) return false;
    else Gap(rows, path, row, out);
    return true;
}

bool OLPlayerName(const Rows& rows, const char* path, uint32_t row, Text& out)
{
    const ZUN::Metadata::Property* member = nullptr;
    const void* at = rows.GetItemValue(path, row, &member);
    // Wide texts only (held in place or by pointer, either way the characters' address).
    if (!at || !member || member->eType != ZUN::Metadata::kTypeWString) return false;
    Text literal;
    // The cast rests on the type test above: `at` is an untyped address, and a member of another
    // kind would be read as characters.
    literal.SetText(static_cast<const char16_t*>(at));
    out.Assign(literal);
    return true;
}

// Differs from TimeAndGap in using Gap, so both times are cut to hundredths before they are
// compared.
bool OLRallyTime(const Rows& rows, const char* path, uint32_t row, Text& out)
{
    if (!Has(rows, path, row)) return false;
    if (row == 0) RaceTime(out, rows.GetItemFloat(path, row));
    else Gap(rows, path, row, out);
    return true;
}

// Reads neither path nor row, so it gives no text whatever the query holds.
bool Empty(const Rows&, const char*, uint32_t, Text&) { return false; }

// The path supplies the current count, while the total comes from a fixed column of the same row.
bool OLNumberOfPlayers(const Rows& rows, const char* path, uint32_t row, Text& out)
{
    if (!Has(rows, path, row)) return false;
    out.SetFromName("TXT_SLASH_TXT_TWODIGIT", 0);
    out.SetParamUInt(u"current", rows.GetItemUInt(path, row));
    out.SetParamUInt(u"total", rows.GetItemUInt("MaxNumberOfPlayers", row));
    return true;
}

bool OLGameMode(const Rows& rows, const char* path, uint32_t row, Text& out)
{
    if (!Has(rows, path, row)) return false;
    const int32_t value = rows.GetItemInt(path, row);
    // Modes are numbered from 101; a lower value names no text.
    if (value < 101 || value - 101 > 0xFFFF) return false;
    // The index starts at 0 for mode 101, so 103 picks entry 2. The upper bound above keeps the
    // cast from wrapping: 65637 would otherwise come out as entry 0.
    out.SetFromName("OL_EVENT_STRUCT", uint16_t(value - 101));
    return true;
}

// Row 0 is judged by OLRaceTime alone, so a leader who disconnected shows the EMPTY_STRING text
// and not the reason that later rows show.
bool OLTimeAndGap(const Rows& rows, const char* path, uint32_t row, Text& out)
{
    if (row == 0) return OLRaceTime(rows, path, row, out);
    return OLRaceDiff(rows, path, row, out);
}

// A time of exactly 0 is not printed as a time. Disconnection is looked at only for a later row
// whose time is 0; a player who left after setting a sector time still shows the gap.
bool OLSectorTimeAndGap(const Rows& rows, const char* path, uint32_t row, Text& out)
{
    if (!Has(rows, path, row)) return false;
    const float value = rows.GetItemFloat(path, row);
    if (row == 0) {
        if (value == 0.0f) out.SetFromName("EMPTY_STRING", 6);
        else RaceTime(out, value);
    } else if (value == 0.0f) {
        if (rows.GetItemBool("Disconnected", row)) out.SetFromName("OL_RESULTS", 0);
        else out.SetFromName("EMPTY_STRING", 6);
    } else {
        Gap(rows, path, row, out);
    }
    return true;
}

// Pairs with PhotoCorrupted: for a given row one of the two returns true and the other false, so
// two columns on the same text can split intact and corrupted photos between them. A row that
// passes but has no text entry returns true with `out` untouched.
bool PhotoNotCorrupted(const Rows& rows, const char* path, uint32_t row, Text& out)
{
    if (rows.GetItemBool("Corrupted", row)) return false;
    if (const Text* entry = Widgets::GetItemTextEntry(rows, path, row)) out.Assign(*entry);
    return true;
}

bool PhotoCorrupted(const Rows& rows, const char* path, uint32_t row, Text& out)
{
    if (!rows.GetItemBool("Corrupted", row)) return false;
    if (const Text* entry = Widgets::GetItemTextEntry(rows, path, row)) out.Assign(*entry);
    return true;
}

// Images.
bool Named(Id& out, const char* name)
{
    // The result is a constant true, which lets callers write a condition, `&&` and this call in
    // one return; when the condition fails, `out` is left alone.
    out.SetFromName(name);
    return true;
}

// The column itself holds the image name; a null or empty one gives no image.
bool DriverTrend(const Rows& rows, const char* path, uint32_t row, Id& out)
{
    if (!Has(rows, path, row)) return false;
    const char* name = rows.GetItemString(path, row);
    return name && *name && Named(out, name);
}

// Counts from 0: 0 is gold, 1 silver, 2 bronze, and larger values have no image.
bool PowerStageResult(const Rows& rows, const char* path, uint32_t row, Id& out)
{
    if (!Has(rows, path, row)) return false;
    static const char* const kNames[] = {"PS_gold", "PS_silver", "PS_bronze"};
    const uint32_t value = rows.GetItemUInt(path, row);
    return value < 3 && Named(out, kNames[value]);
}

bool PowerStageResultBig(const Rows& rows, const char* path, uint32_t row, Id& out)
{
    if (!Has(rows, path, row)) return false;
    static const char* const kNames[] = {"PS_bkg_gold", "PS_bkg_silver", "PS_bkg_bronze"};
    const uint32_t value = rows.GetItemUInt(path, row);
    return value < 3 && Named(out, kNames[value]);
}

// Uses the same images as PowerStageResultBig but counts from 1, so 1 is gold and 3 is bronze,
// while 0 means no medal. Swapping the two converters would shift the medals by one.
bool PowerStageMedal(const Rows& rows, const char* path, uint32_t row, Id& out)
{
    if (!Has(rows, path, row)) return false;
    static const char* const kNames[] = {"PS_bkg_gold", "PS_bkg_silver", "PS_bkg_bronze"};
    const uint32_t value = rows.GetItemUInt(path, row);
    return value >= 1 && value <= 3 && Named(out, kNames[value - 1]);
}

// Value 5 is the computer player's icon; 0 to 3 are looked up among the player configurations. The
// value 4, numbers outside these and a player without a configuration give no image.
bool PlayerImage(const Rows& rows, const char* path, uint32_t row, Id& out)
{
    if (!Has(rows, path, row)) return false;
    const int32_t value = rows.GetItemInt(path, row);
    if (value == 5) return Named(out, "CPU_icon");
    if (value < 0 || value > 3) return false;
    const DB::PlayerConfig* config = DB::FindPlayerConfigByNumber(value);
    return config && Named(out, config->m_szIcon.c_str());
}

bool HotSeatNumPlayer(const Rows& rows, const char* path, uint32_t row, Id& out)
{
    if (!Has(rows, path, row)) return false;
    const int32_t value = rows.GetItemInt(path, row);
    if (value < 2 || value > 4) return false;
    char name[16];
    // The range test above keeps the name to one digit, as in "hot_seat_3", which fits the buffer
    // with its terminator.
    std::snprintf(name, sizeof name, "hot_seat_%d", value);
    return Named(out, name);
}

bool OLMatchStatus(const Rows& rows, const char* path, uint32_t row, Id& out)
{
    if (!Has(rows, path, row)) return false;
    // The lock is tested before the match's own status, so a locked match shows it whether racing
    // or in the lobby.
    if (rows.GetItemBool("DLCLocked", row)) return Named(out, "ol_inDLC_small");
    return Named(out, rows.GetItemBool(path, row) ? "ol_inrace_small" : "ol_inlobby_small");
}

bool OLPrivacy(const Rows& rows, const char* path, uint32_t row, Id& out)
{
    return rows.GetItemBool(path, row) && Named(out, "ol_lock");
}

bool OLDriverTrend(const Rows& rows, const char* path, uint32_t row, Id& out)
{
    if (!rows.GetItemBool("ShowTrend", row)) return false;
    const char* name = rows.GetItemString(path, row);
    return name && Named(out, name);
}

bool OLDamages(const Rows& rows, const char* path, uint32_t row, Id& out)
{
    if (!Has(rows, path, row)) return false;
    const uint32_t value = rows.GetItemUInt(path, row);
    if (value == 0) return Named(out, "ol_damages_low");
    return value == 1 && Named(out, "ol_damages_normal");
}

bool SectorsResult(const Rows& rows, const char* path, uint32_t row, Id& out)
{
    if (!Has(rows, path, row)) return false;
    return Named(out, rows.GetItemUInt(path, row) != 0 ? "ol_sector_red" : "ol_sector_green");
}

bool Hidden(const Rows&, const char*, uint32_t, Id&) { return false; }

bool Photo(const Rows& rows, const char* path, uint32_t row, Id& out)
{
    // Photo cells go through three stages: not loaded, loaded but corrupted, and usable. The id is
    // reset as well as false returned, so `out` does not keep an earlier photo.
    if (!rows.GetItemBool("Loaded", row)) {
        out = Id();
        return false;
    }
    if (rows.GetItemBool("Corrupted", row)) return Named(out, "corrupt_photo");
    out.SetFromName(rows.GetItemString(path, row));
    return true;
}

// Differs from Photo in two ways: corruption is tested before loading, and a picture not yet
// loaded returns true with a blank id instead of false.
bool BigPhoto(const Rows& rows, const char* path, uint32_t row, Id& out)
{
    if (rows.GetItemBool("Corrupted", row)) return Named(out, "GfxPak\\dds\\corrupt_photo.dds");
    if (rows.GetItemBool("BigLoaded", row)) out.SetFromName(rows.GetItemString(path, row));
    else out = Id();
    return true;
}

bool Opponent(const Rows& rows, const char* path, uint32_t row, Id& out)
{
    return rows.GetItemBool(path, row) && Named(out, "ol_opponent");
}

// A state converter has no way to report a missing value: the number returned is the state, 5 for
// a set flag and 0 otherwise.
int32_t OLLocalPlayerEntry(const Rows& rows, const char* path, uint32_t row)
{
    return rows.GetItemBool(path, row) ? 5 : 0;
}

bool PowerStageMedalVisibility(const Rows& rows, const char* path, uint32_t row)
{
    // This range has to stay equal to the one in PowerStageMedal, or a visible widget could be
    // left without an image.
    const uint32_t value = rows.GetItemUInt(path, row);
    return value >= 1 && value <= 3;
}
bool HiddenWidget(const Rows&, const char*, uint32_t) { return false; }
bool VisibleWidget(const Rows&, const char*, uint32_t) { return true; }

} // namespace

// Fills four separate tables, for texts, images, states and widgets; the signature of a function
// decides which one it can join. The tables are static, so the rows serve the whole program and
// not one page factory.
void RegisterGameValueFormatters()
{
    using M = Widgets::DynamicMetadataModel;
    M::RegisterValueFormatter(Id("Point"), &Point);
    M::RegisterValueFormatter(Id("OverviewPoint"), &OverviewPoint);
    M::RegisterValueFormatter(Id("PowerStagePoints"), &PowerStagePoints);
    M::RegisterValueFormatter(Id("TimeAndGap"), &TimeAndGap);
    M::RegisterValueFormatter(Id("SpecialStageTime"), &SpecialStageTime);
    M::RegisterValueFormatter(Id("SpecialStageGap"), &SpecialStageGap);
    M::RegisterValueFormatter(Id("ChallengeResultTime"), &ChallengeResultTime);
    M::RegisterValueFormatter(Id("PenaltyTime"), &PenaltyTime);
    M::RegisterValueFormatter(Id("RallyTime"), &RallyTime);
    M::RegisterValueFormatter(Id("OLRaceTime"), &OLRaceTime);
    M::RegisterValueFormatter(Id("OLRaceDiff"), &OLRaceDiff);
    M::RegisterValueFormatter(Id("OLPlayerName"), &OLPlayerName);
    M::RegisterValueFormatter(Id("OLRallyTime"), &OLRallyTime);
    M::RegisterValueFormatter(Id("Empty"), &Empty);
    // The one row in this list served by a toolkit formatter, under a name of the game's own.
    M::RegisterValueFormatter(Id("OLChampionshipScore"), &Widgets::NumberFormatter);
    M::RegisterValueFormatter(Id("OLNumberOfPlayers"), &OLNumberOfPlayers);
    M::RegisterValueFormatter(Id("OLGameMode"), &OLGameMode);
    M::RegisterValueFormatter(Id("OLTimeAndGap"), &OLTimeAndGap);
    M::RegisterValueFormatter(Id("OLSectorTimeAndGap"), &OLSectorTimeAndGap);
    M::RegisterValueFormatter(Id("PhotoNotCorrupted"), &PhotoNotCorrupted);
    M::RegisterValueFormatter(Id("PhotoCorrupted"), &PhotoCorrupted);

    M::RegisterImageConverter(Id("DriverTrend"), &DriverTrend);
    M::RegisterImageConverter(Id("PowerStageResult"), &PowerStageResult);
    M::RegisterImageConverter(Id("PowerStageResultBig"), &PowerStageResultBig);
    M::RegisterImageConverter(Id("PowerStageMedal"), &PowerStageMedal);
    M::RegisterImageConverter(Id("PlayerImage"), &PlayerImage);
    M::RegisterImageConverter(Id("HotSeatNumPlayer"), &HotSeatNumPlayer);
    M::RegisterImageConverter(Id("OLMatchStatus"), &OLMatchStatus);
    M::RegisterImageConverter(Id("OLPrivacy"), &OLPrivacy);
    M::RegisterImageConverter(Id("OLDriverTrend"), &OLDriverTrend);
    M::RegisterImageConverter(Id("OLDamages"), &OLDamages);
    M::RegisterImageConverter(Id("SectorsResult"), &SectorsResult);
    M::RegisterImageConverter(Id("Hidden"), &Hidden);
    M::RegisterImageConverter(Id("Photo"), &Photo);
    M::RegisterImageConverter(Id("BigPhoto"), &BigPhoto);
    M::RegisterImageConverter(Id("Opponent"), &Opponent);

    M::RegisterStateConverter(Id("OLLocalPlayerEntry"), &OLLocalPlayerEntry);

    M::RegisterWidgetConverter(Id("PowerStageMedalVisibility"), &PowerStageMedalVisibility);
    M::RegisterWidgetConverter(Id("HiddenWidget"), &HiddenWidget);
    M::RegisterWidgetConverter(Id("VisibleWidget"), &VisibleWidget);
}

} // namespace Registration
