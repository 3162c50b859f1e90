/*
 * Builds the overview table column by column: for each rally it takes the standings after that
 * rally and after the one before, turns the difference into a driver's points there, and adds a
 * column to that driver's row. The first column creates the rows and later ones find them by
 * driver. Once the columns are in, the rows are put in the order of the overall standings and
 * numbered. Whether a rally list was passed decides how the current rally is treated throughout.
 */
#include "game/menu/controllers/ChampionshipOverview.h"

#include <algorithm>
#include <utility>

#include "game/flow/modules/DefaultPlayerChoicesModule.h"
#include "game/flow/modules/InRaceResultsModule.h"
#include "game/gamedata/results/EventResult.h"
#include "game/gamedata/results/ItemResults.h"
#include "game/gamedata/results/ParticipantId.h"
#include "game/menu/controllers/DataViewFiller.h"
#include "libs/db/Pilot.h"
#include "libs/db/Queries.h"
#include "libs/db/Roster.h"
#include "libs/db/TableRecords.h"
#include "libs/db/VehicleRecords.h"

void ChampionshipOverview::BuildRows(ZUN::CGrowableArray<DataView::ChampionshipOverviewRow>& rows,
                                     const IInRaceResults& results, const ZUN::CObjectId& roster,
                                     const IPlayerChoices& choices, const ZUN::CGrowableArray<ZUN::CObjectId>* rallies,
                                     const DB::Vehicle* vehicle)
{
    // The static id is made once, on the first call, and names the container in every query to the
    // results below.
    static const ZUN::CObjectId s_champ("ChampionshipContainer");
    constexpr uint32_t kFieldSize = 21;
    const DataViewFiller filler;
    const bool counted = rallies != nullptr;
    // A saved championship's results are built afresh from the career and never committed:
    // what its build staged tells how far it is (the rally it ran last, or all once ended).
    const int32_t committed = results.GetCompletedRaceCount(s_champ);
    // With 0 rallies committed and 3 pending, a saved championship counts as 3 completed; without
    // a rally list the pending count is ignored.
    const int32_t completed = counted ? std::max(committed, results.GetPendingRaceCount(s_champ)) : committed;
    const int32_t count = results.GetRaceCount(s_champ);
    ZUN::CGrowableArray<ZUN::CObjectId> calendar;
    if (!rallies) choices.GetRallyIds(calendar);
    // Binds a reference to one of the two lists without copying, so calendar has to live as long
    // as list does.
    const ZUN::CGrowableArray<ZUN::CObjectId>& list = rallies ? *rallies : calendar;
    GameData::EventResult overall;
    overall.CreateChampItems(kFieldSize);
    // Past its first rally the rows follow the standings (the rally just completed counts in
    // a saved championship's).
    if (completed > (counted ? 0 : 1)) results.GetStandings(s_champ, overall);

    // Runs over the full 13 columns even for a shorter championship, so that the unused ones are
    // filled with placeholders too.
    for (int32_t i = 0; i < int32_t(kColumns); ++i) {
        DataView::ChampionshipOverviewColumn column;
        if (size_t(i) < list.Count() && i < count) {
            DataView::Rally rally;
            if (filler.FillRally(rally, list[size_t(i)], false, 0)) column.RallyFlag = rally.Nation.Logo;
        }
        if (!column.RallyFlag) column.RallyFlag = "";
        // A saved championship's columns stop at its calendar: an ended one counts every rally.
        const bool raced = counted ? i <= completed && i < count : i < completed;
        // These are the values of a column without results; 0 points and place -1 stay unless a
        // driver's own copy overwrites them below.
        column.Point.Point = 0;
        column.Point.HasRaced = raced;
        column.Point.IsIncluded = i < count;
        column.PowerStagePosition = -1;
        // Columns with nothing to read go to the existing rows unchanged, which keeps column i at
        // index i. With completed 3 of 13, columns 4 to 12 end here.
        if (i > completed || (counted && i >= count)) {
            for (DataView::ChampionshipOverviewRow& row : rows) row.Columns.Column.PushBack(column);
            continue;
        }
        GameData::EventResult standings, earlier, rally;
        standings.CreateChampItems(kFieldSize);
        earlier.CreateChampItems(kFieldSize);
        rally.CreateRallyItems(kFieldSize);
        // A raced column needs the table as it stood after rally i. The column at i == completed,
        // reached without a rally list, takes the current standings instead.
        if (raced) results.ComputeStandingsAfter(s_champ, standings, i, nullptr);
        else results.GetStandings(s_champ, standings);
        // The first rally has no earlier table, so the row filler gets null for it and for a
        // failed computation.
        const bool hasEarlier = i >= 1 && i <= count - 1 && results.ComputeStandingsAfter(s_champ, earlier, i - 1, nullptr);
        const bool rallyRead = raced && results.GetRaceResults(s_champ, rally, i, true);
        // Without a rally list the rally in progress shows its points but stays out of the total:
        // with completed 2, columns 0 and 1 are summed and column 2 is not.
        const bool counts = counted || i < completed;
        for (uint32_t j = 0; j < standings.GetCount(); ++j) {
            const GameData::ItemResults* item = standings.GetResult(j);
            if (!item) continue;
            const DB::RosterEntry& entry = DB::FindRosterEntry(roster, item->GetGameObjHash());
            const DB::Vehicle* car = DB::FindVehicle(entry.m_oVehicle);
            // If the fallback is null as well, the row is filled with a default-constructed car
            // id.
            if (!car) car = vehicle;
            DataView::ChampionshipStandingsRow built;
            filler.FillChampionshipGainRow(built, entry.m_oDriver, car ? car->m_oId : ZUN::CObjectId(), standings,
                                           hasEarlier ? &earlier : nullptr, j);
            // Each driver gets a copy, so his points and place do not leak into the shared column
            // that the next driver starts from.
            DataView::ChampionshipOverviewColumn own = column;
            own.Point.Point = built.Score;
            if (rallyRead) own.PowerStagePosition = rally.FindResultIndex(item->GetParticipant());
            // In the first column the list is empty, so j equals or exceeds the row count and each
            // driver is appended. In later columns j falls below the count and the row is looked
            // up by driver, since the order of the standings may have changed.
            if (j < rows.Count()) {
                for (DataView::ChampionshipOverviewRow& row : rows) {
                    if (!row.DriverInfo.Pilot.Key.IsEqual(entry.m_oDriver)) continue;
                    row.Columns.Column.PushBack(own);
                    if (counts) row.TotalPoints += built.Score;
                    break;
                }
                continue;
            }
            DataView::ChampionshipOverviewRow* row = rows.EmplaceBack();
            if (!row) break;
            row->DriverInfo = built.BaseInfo;
            filler.MarkPlayerRow(row->DriverInfo, item->GetParticipant(), choices);
            row->Columns.Column.PushBack(own);
            row->TotalPoints = counts ? built.Score : 0;
        }
    }
    // The rows in the order of the overall standings; the others keep theirs at the end.
    for (uint32_t k = 0; k < overall.GetCount() && k < rows.Count(); ++k) {
        const GameData::ItemResults* item = overall.GetResult(k);
        if (!item) continue;
        const ZUN::CObjectId& driver = DB::FindRosterEntry(roster, item->GetGameObjHash()).m_oDriver;
        // Searching from k leaves the rows already placed alone. Rows A, B, C with standings C, A,
        // B become C, B, A at k = 0 and C, A, B at k = 1.
        for (size_t r = k; r < rows.Count(); ++r)
            if (rows[r].DriverInfo.Pilot.Key.IsEqual(driver)) {
                if (r != k) std::swap(rows[k], rows[r]);
                break;
            }
    }
    // Positions are numbered from 1 and must be set after the swaps, because a swap moves the
    // whole row with its old position.
    for (size_t r = 0; r < rows.Count(); ++r) rows[r].DriverInfo.Position = int32_t(r + 1);
}
