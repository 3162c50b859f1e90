/*
 * Builds the standings as one text from three templates, which have to be set before a build. Once
 * the container has a completed race, each build empties the line buffer, has its own kind of
 * result items filled with the standings, and lets Compose append the title and the drivers'
 * lines. The rally build then copies the buffer into the caller's entry, while the championship
 * build leaves the text in the buffer for GetLines. Both share that buffer, so composing one
 * replaces the text of the other.
 */
#include "game/menu/controllers/StandingsTicker.h"

#include "game/flow/modules/DefaultPlayerChoicesModule.h"
#include "game/flow/modules/InRaceResultsModule.h"
#include "game/gamedata/results/ChampItemResults.h"
#include "game/gamedata/results/EventResult.h"
#include "game/gamedata/results/RallyItemResults.h"
#include "libs/db/Pilot.h"
#include "libs/db/Queries.h"
#include "libs/db/StageRecords.h"
#include "libs/text/PlixTextsManager.h"
#include "libs/text/TextDictionarySet.h"
#include "libs/widget/TimeGapText.h"

namespace {

const ZUN::CObjectId kRallyContainer("RallyContainer");
const ZUN::CObjectId kChampionshipContainer("ChampionshipContainer");

// The view does not own its characters, so callers here hand it on at once instead of keeping it.
// It is empty without a text manager or a text.
std::u16string_view Shown(TextLib::TextEntry& text)
{
    PlixTextsManager* texts = GetPlixTextsManager();
    const char16_t* shown = texts ? texts->GetText(text) : nullptr;
    return shown ? std::u16string_view(shown) : std::u16string_view();
}

} // namespace

void StandingsTicker::ShowRallyDescription(TextLib::TextEntry& out, const IPlayerChoices* choices, int32_t menuKind)
{
    // In the refused cases the caller's entry keeps what it held.
    if (!choices || (menuKind != 0 && menuKind != 2)) return;
    if (const DB::Rally* rally = DB::FindRally(choices->GetRallyKey())) out = rally->m_Description;
}

void StandingsTicker::Compose(const GameData::EventResult& standings, const IPlayerChoices* choices, int32_t menuKind,
                              bool rally)
{
    // A copy is shown because Shown takes an entry it may change, and the template has to serve
    // later builds.
    TextLib::TextEntry title = m_title;
    m_lines.Assign(Shown(title));
    const ZUN::CObjectId firstPlayer = choices ? choices->GetPilotKey(0) : ZUN::CObjectId();
    float leaderTime = 0.0f;
    for (uint32_t i = 0; i < standings.GetCount(); ++i) {
        const GameData::ItemResults* item = standings.GetResult(i);
        // A missing result is skipped but keeps its place: with the second one missing, the
        // positions shown run 1, 3, 4.
        if (!item) continue;
        const ZUN::CObjectId& driver = item->GetGameObjHash();
        TextLib::TextEntry line;
        if (menuKind == 0 || menuKind == 1) {
            // These menu kinds mark the first player alone; other human players get the plain
            // line.
            if (driver == firstPlayer) {
                line = m_playerLine;
                line.SetParamText(u"color", u"SKIN");
            } else {
                line = m_line;
            }
        } else if (menuKind == 2) {
            // Counted from 1 so that 0 can mean no human player. A driver who matches pilot key 1
            // becomes player 2 and takes the party colour of index 2.
            int32_t player = 0;
            for (int32_t j = 0; choices && j < choices->GetNumPlayers(); ++j)
                if (choices->GetPilotKey(j) == driver) {
                    player = j + 1;
                    break;
                }
            line = player > 0 ? m_playerLine : m_line;
            // The plain line gets a colour as well in this menu kind, so its parameter is set for
            // drivers who are not players.
            const char* colour = player > 0 ? DB::GetPartyColorName(size_t(player)) : "Default";
            line.SetParamText(u"color", ZUN::ConstructWideFromNarrow(colour));
        } else {
            line = m_line;
        }
        line.SetParamUInt(u"pos", i + 1);
        // A driver the database does not hold shows no name.
        if (const DB::IPilot* pilot = DB::FindPilot(driver))
            line.SetParamEntry(u"driver", pilot->GetCompleteName());
        else
            line.SetParamText(u"driver", u"");
        if (rally) {
            // The cast succeeds because BuildRally created rally items. An item of another type
            // would count with a total of 0.
            const auto* rallyItem = dynamic_cast<const GameData::RallyItemResults*>(item);
            const float total = rallyItem ? rallyItem->GetTotalTime() : 0.0f;
            TextLib::TextEntry time;
            if (rallyItem && rallyItem->IsRetired()) {
                // A retired driver's total holds the stages' no-time marks: no time or gap,
                // "DNF" as the rally standings show him.
                time.SetFromName("DNF", 0);
                if (i == 0) leaderTime = total;
            } else if (i == 0) {
                TextLib::TextEntry::SetRaceTime(time, total, 2, "TIME_FORMAT_2");
                // Kept for the lines that follow, so the leader has to be the first result. With a
                // leader at 600.0 and a driver at 612.5, the gap is 12.5.
                leaderTime = total;
            } else {
                Widgets::FormatTimeGap(time, total - leaderTime, 2, true);
            }
            line.SetParamText(u"time", Shown(time));
        } else {
            const auto* champItem = dynamic_cast<const GameData::ChampItemResults*>(item);
            line.SetParamUInt(u"points", uint32_t(champItem ? champItem->GetPoints() : 0));
        }
        m_lines.Append(Shown(line));
    }
}

bool StandingsTicker::BuildRally(TextLib::TextEntry& out, const IInRaceResults* results, const IPlayerChoices* choices,
                                 int32_t menuKind)
{
    if (!results || results->GetCompletedRaceCount(kRallyContainer) == 0) {
        ShowRallyDescription(out, choices, menuKind);
        return false;
    }
    m_lines.Assign(std::u16string_view());
    GameData::EventResult standings;
    // The items are created before the standings are asked for, and their kind must match the flag
    // given to Compose, which casts to it.
    standings.CreateRallyItems(kMaxEntries);
    results->GetStandings(kRallyContainer, standings);
    Compose(standings, choices, menuKind, true);
    out.Clear();
    out.SetText(m_lines.View());
    return true;
}

bool StandingsTicker::BuildChampionship(const IInRaceResults* results, const IPlayerChoices* choices, int32_t menuKind)
{
    // Emptied before the checks, so an early return leaves no text of an earlier build to be
    // shown.
    m_lines.Assign(std::u16string_view());
    if (!results) return false;
    // True with an empty buffer: the results exist, but there is nothing to list yet.
    if (results->GetCompletedRaceCount(kChampionshipContainer) == 0) return true;
    GameData::EventResult standings;
    standings.CreateChampItems(kMaxEntries);
    results->GetStandings(kChampionshipContainer, standings);
    Compose(standings, choices, menuKind, false);
    return true;
}
