// Building the lines of an objective's description from the objective text table.
#include "game/gamedata/career/CareerObjectiveDescription.h"

#include <string>

#include "libs/db/CareerQueries.h"
#include "libs/db/Pilot.h"
#include "libs/db/Queries.h"
#include "libs/db/VehicleDamageConfig.h"
#include "libs/text/PlixTextsManager.h"
#include "libs/text/TextDictionarySet.h"
#include "libs/text/TextEntry.h"

namespace GameData {

namespace {

// Looks up an objective by key, picks the describer for its kind by type id and gathers one line
// per condition in a local text, which replaces the caller's string only at the end. The
// describers fetch a template by key, fill in its parameters and pass it to Lines, which joins the
// lines and turns text entries into characters. A value that is itself a text, such as a race time
// or a pilot's name, goes through Shown first and is then set as a text parameter. Lines keeps
// only a reference to the string it fills, so that string must outlive it.
class Lines {
public:
    explicit Lines(ZUN::TWString& out) : m_out(out) {}

    // The template bound to the key, or an empty entry when the table has none.
    static TextLib::TextEntry Template(const char* key)
    {
        // A missing table and a missing key end the same way, in an empty entry. The entry is
        // returned by value, so callers set parameters on an object of their own.
        const DB::CareerObjectives* objectives = DB::GetCareerObjectives();
        const TextLib::TextEntry* entry = objectives ? objectives->m_TextEntryBinds.Find(ZUN::CObjectId(key)) : nullptr;
        return entry ? *entry : TextLib::TextEntry();
    }

    void Add(TextLib::TextEntry entry)
    {
        // The break is written before the entry is examined. With the first template missing and
        // the second present, the text is "\n" followed by the second line, so each condition
        // keeps its place.
        if (!m_first) m_out.push_back(u'\n');
        m_first = false;
        if (entry.GetId().IsEmpty() && !entry.HasLiteralText()) return;
        m_out.append(Shown(entry));
    }

    // The manager's text is preferred; the entry's literal text stands in when there is no manager
    // or it gives null. The non-const reference is why callers first put an entry in a local
    // variable.
    static ZUN::TWString Shown(TextLib::TextEntry& entry)
    {
        PlixTextsManager* texts = GetPlixTextsManager();
        const char16_t* text = texts ? texts->GetText(entry) : nullptr;
        return text ? ZUN::TWString(text) : ZUN::TWString(entry.GetLiteralText());
    }

private:
    ZUN::TWString& m_out;
    // Tells whether Add has run, not whether the text is empty: an empty first line leaves m_out
    // empty, yet the second line still needs its break.
    bool m_first = true;
};

// "st", "nd", "rd" for 1 to 3, the row 0 suffix for every other number.
void SetOrdinal(TextLib::TextEntry& entry, int32_t n)
{
    entry.SetParamInt(u"par", n);
    // The number is also the row of the suffix table: 3 takes row 3, while 0, 11 and -1 take row
    // 0. The range is tested before the cast, which would otherwise wrap a negative number into
    // some other row.
    entry.SetParamName(u"suf", "NUMBER_SUFFIX", uint16_t(n >= 0 && n < 4 ? n : 0));
}

TextLib::TextEntry WithNumber(const char* key, int32_t n)
{
    TextLib::TextEntry entry = Lines::Template(key);
    entry.SetParamInt(u"par", n);
    return entry;
}

// Like WithNumber, but the template also receives the suffix parameter "suf".
TextLib::TextEntry WithOrdinal(const char* key, int32_t n)
{
    TextLib::TextEntry entry = Lines::Template(key);
    SetOrdinal(entry, n);
    return entry;
}

// The flags decide which conditions exist, not the values, so a flagged value of 0 still gives a
// line. The order of the tests is the order of the lines.
void DescribeChampionship(Lines& lines, const DB::CareerChampionshipObjective& o)
{
    if (o.m_bHasRalliesToWin) lines.Add(WithNumber("Champ_RalliesToWin", o.m_iRalliesToWin));
    if (o.m_bHasPoints) lines.Add(WithNumber("Champ_PointsToObtain", o.m_iPoints));
    if (o.m_bHasPosition) lines.Add(WithOrdinal("Champ_PositionToReach", o.m_iPosition));
}

void DescribeRally(Lines& lines, const DB::CareerRallyObjective& o, float timeToBeat)
{
    if (o.m_bHasPositionToReach) lines.Add(WithOrdinal("Rally_PositionToReach", o.m_iPositionToReach));
    if (o.m_bHasStagesToWin) lines.Add(WithNumber("Rally_StagesToWin", o.m_iStagesToWin));
    // The record only says that there is a time to beat; the time itself comes from the caller.
    if (o.m_bHasTimeToBeat) {
        TextLib::TextEntry time;
        TextLib::TextEntry::SetRaceTime(time, timeToBeat, 3, "TIME_FORMAT_2");
        TextLib::TextEntry entry = Lines::Template("Rally_TimeToBeat");
        entry.SetParamText(u"par", Lines::Shown(time));
        lines.Add(entry);
    }
}

// Damage requirements come first, one line each. A requirement whose area or level can't be
// resolved still gets its line, with the parameters concerned left unset.
void DescribeStage(Lines& lines, const DB::CareerStageObjective& o, const ZUN::CObjectId& driver)
{
    const DB::VehicleDamageConfig* damage = DB::GetDamageConfig();
    for (const DB::CareerCarDamage* requirement : o.m_aCarDamage) {
        TextLib::TextEntry entry = Lines::Template("Stage_CarPartsDamages");
        // Get yields a pointer to the stored area pointer, so both the result and what it points
        // to are tested before use.
        DB::VehicleDamageArea* const* area = damage && requirement ? damage->m_aDamageAreas.Get(requirement->m_oCarPart)
                                                                   : nullptr;
        if (area && *area) {
            const auto& levels = damage->m_aDamageLevels;
            // The required damage is an index into the damage levels: with 4 levels, 0 to 3 are
            // accepted. Any other number leaves "par00" unset while "par01" still gets the part's
            // name.
            if (requirement->m_iCarDamage >= 0 && size_t(requirement->m_iCarDamage) < levels.Count()) {
                TextLib::TextEntry level = levels[size_t(requirement->m_iCarDamage)].ColorMenuName;
                entry.SetParamText(u"par00", Lines::Shown(level));
            }
            TextLib::TextEntry part = (*area)->m_oAreaName;
            entry.SetParamText(u"par01", Lines::Shown(part));
        }
        lines.Add(entry);
    }
    if (o.m_bHasDontUseRewind) lines.Add(Lines::Template("Stage_DontUseRewind"));
    if (o.m_bHasDriverToBeatLevel) {
        TextLib::TextEntry entry = Lines::Template("Stage_DriverToBeat");
        // An unknown driver leaves "par" unset, but the line is still added.
        if (const DB::IPilot* pilot = DB::FindPilot(driver)) {
            TextLib::TextEntry name = pilot->GetCompleteName();
            entry.SetParamText(u"par", Lines::Shown(name));
        }
        lines.Add(entry);
    }
    if (o.m_bHasNumberOfGreenSectors) lines.Add(WithNumber("Stage_NumberOfGreenSectors", o.m_iNumberOfGreenSectors));
    if (o.m_bHasPosition) lines.Add(WithOrdinal("Stage_PosisitionToReach", o.m_iPosition));
}

} // namespace

bool DescribeCareerObjective(ZUN::TWString& out, const ZUN::CObjectId& key, float timeToBeat,
                             const ZUN::CObjectId& driver)
{
    const DB::CareerBaseObjective* objective = DB::FindCareerObjectiveById(key);
    if (!objective) return false;
    ZUN::TWString text;
    Lines lines(text);
    // The kind is told by the descriptor's id.
    const ZUN::CObjectId& type = objective->GetTypeDescriptor()->GetId();
    // The static casts in this chain check nothing themselves; each relies on the id comparison
    // just before it. A new kind needs its own branch with its own comparison.
    if (type.IsEqual(DB::CareerChampionshipObjective::kType.GetId())) {
        DescribeChampionship(lines, *static_cast<const DB::CareerChampionshipObjective*>(objective));
    } else if (type.IsEqual(DB::CareerRallyObjective::kType.GetId())) {
        DescribeRally(lines, *static_cast<const DB::CareerRallyObjective*>(objective), timeToBeat);
    } else if (type.IsEqual(DB::CareerTournamentObjective::kType.GetId())) {
        const auto* o = static_cast<const DB::CareerTournamentObjective*>(objective);
        TextLib::TextEntry entry = Lines::Template("Tournament_StagesToWin");
        // The number of stages is passed along with the text id instead of as a parameter. A
        // missing template has no id to combine it with and stays empty, which Add turns into an
        // empty line.
        if (!entry.GetId().IsEmpty()) entry.SetId(entry.GetId(), uint16_t(o->m_iSStagesToWin));
        lines.Add(entry);
    } else if (type.IsEqual(DB::CareerStageObjective::kType.GetId())) {
        DescribeStage(lines, *static_cast<const DB::CareerStageObjective*>(objective), driver);
    } else if (type.IsEqual(DB::CareerSSSObjective::kType.GetId())) {
        lines.Add(Lines::Template("SStage_Win"));
    }
    // A kind that matches no branch adds no lines, so the caller's string becomes empty and the
    // result is still true.
    out = text;
    return true;
}

} // namespace GameData
