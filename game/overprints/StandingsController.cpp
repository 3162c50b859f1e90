/*
 * Fills a few table rows with the cars around the target and shows each one as its car completes a
 * lap. Every frame Update re-picks the cars of the rows not yet shown, then the race's
 * notifications reach OnParticipantPassed, which shows the row already holding the car that
 * passed. Showing a row restarts a timer; when it runs out the table is hidden and the controller
 * closes. The widget's own notification that the table has played off leads to the reset that
 * opens it again, unless the race is over.
 */
#include "game/overprints/StandingsController.h"

#include <algorithm>
#include <utility>

#include "game/overprints/RaceObserver.h"
#include "libs/gamelib/RaceEvents.h"
#include "libs/gamelib/VData.h"
#include "platform/engine/Log.h"

StandingsController::StandingsController() { HudRace::Observe(this); }

StandingsController::~StandingsController()
{
    HudRace::Leave(this);
    if (widget) widget->RemoveObserver(this);
}

// Leaves the old widget before taking the new one, so that one widget at most is observed. Null
// detaches and leaves no rows, which also stops RefreshRows.
void StandingsController::SetWidget(Widgets::Racing::Standings* w)
{
    if (widget) widget->RemoveObserver(this);
    widget = w;
    rowEntries.clear();
    rowShown.clear();
    if (!widget) return;
    widget->AddObserver(this);
    int rows = widget->GetRowCount();
    if (rows > kMaxRows) {
        ZUN::AssertFailed("StandingsController::SetWidget", "a standings table has at most 32 rows: the rest stay empty");
        rows = kMaxRows;
    }
    rowEntries.assign(size_t(rows), nullptr);
    rowShown.assign(size_t(rows), false);
}

VData* StandingsController::FindEntry(const CXR_BaseVehicle* vehicle) const
{
    const CAbsRace* race = CurrentRace.Get();
    if (!race || !vehicle) return nullptr;
    for (int i = 0; i < race->GetNumVehicles(); ++i)
        if (VData* v = race->GetVData(i); v && v->vehicle == vehicle) return v;
    return nullptr;
}

// The entry is looked up once, here: with no race running it stays null, and RefreshRows fills
// nothing until the target is set again.
void StandingsController::SetTarget(CXR_BaseVehicle* vehicle)
{
    target = vehicle;
    targetEntry = FindEntry(vehicle);
}

// Leaves rowEntries and positionsReached as they are: the rows may be re-picked because none
// counts as shown, and a lap already counted does not open the table a second time.
void StandingsController::Reset()
{
    allowed = false;
    shownFor = 0.0f;
    showing = false;
    closed = false;
    raceOver = false;
    std::fill(rowShown.begin(), rowShown.end(), false);
}

void StandingsController::UpdateShowing(float dt)
{
    if (!showing) return;
    shownFor += dt;
    if (shownFor < kShowSeconds) return;
    showing = false;
    shownFor = 0.0f;
    closed = true;
    Hide();
    if (widget) widget->HideTable();
}

void StandingsController::RefreshRows()
{
    const CAbsRace* race = CurrentRace.Get();
    if (!race || !targetEntry || !targetEntry->results || rowEntries.empty()) return;
    // The field in race order.
    VData* order[kMaxRaceVehicles] = {};
    int n = 0;
    for (int i = 0; i < race->GetNumVehicles() && n < kMaxRaceVehicles; ++i)
        if (VData* v = race->GetVData(i); v && v->results) order[n++] = v;
    // In place and stable (a field is small; no buffer to allocate each frame).
    for (int i = 1; i < n; ++i)
        for (int j = i; j > 0 && order[j]->results->iPos < order[j - 1]->results->iPos; --j) std::swap(order[j], order[j - 1]);
    const int rows = int(rowEntries.size());
    const int at = int(std::find(order, order + n, targetEntry) - order);
    // Centres the target, then slides the window back inside the field. With 5 rows and 8 cars, a
    // target at 6 gives min(4, 3) = 3, so cars 3 to 7; a target at 1 gives -1, raised to 0. With
    // fewer cars than rows it starts at 0 and the last rows are not touched.
    int first = std::max(0, std::min(at - (rows - 1) / 2, n - rows));
    for (int r = 0; r < rows && first + r < n; ++r) {
        VData* candidate = order[first + r];
        VData*& held = rowEntries[size_t(r)];
        // A shown row keeps its car until the reset, or the table would change under the times
        // already displayed. The next test also keeps a car that has fewer laps than the
        // candidate.
        if (rowShown[size_t(r)]) continue;
        if (held && held->results && held->results->iLap < candidate->results->iLap) continue;
        held = candidate;
    }
}

void StandingsController::TakeTableOff()
{
    if (!tableOff) return;
    tableOff = false;
    // The table may come again at the next split, but not after the race's end.
    if (raceOver) return;
    Reset();
}

void StandingsController::Update(float dt)
{
    // Must come before the test of closed: the reset made here is what clears that flag after a
    // table has timed out.
    TakeTableOff();
    if (!enabled || !target || closed) return;
    UpdateShowing(dt);
    RefreshRows();
}

void StandingsController::OnParticipantPassed(VData* entry, bool restore)
{
    if (restore || !entry || !entry->results) return;
    // The first car to reach a new lap count decides for those behind it. With positionsReached 1,
    // a car with iLap 2 opens the table and makes it 2; the next car with iLap 2 skips this block
    // and uses the same permission. While a table is still showing, permission needs all its rows
    // filled; if refused, the count stays and the next car tries again.
    if (positionsReached < entry->results->iLap) {
        allowed = showing ? std::all_of(rowShown.begin(), rowShown.end(), [](bool b) { return b; }) : true;
        if (allowed) ++positionsReached;
    }
    if (closed || !allowed) return;
    for (size_t r = 0; r < rowEntries.size(); ++r) {
        if (rowEntries[r] != entry) continue;
        rowShown[r] = true;
        Row row;
        row.isPlayer = entry == targetEntry;
        row.rosterIndex = entry->index;
        row.position = entry->results->iPos + 1;
        row.time = entry->results->fPrevLapTime;
        // Below the first row the time becomes a gap to the car in the row above: 62.5 under 61.0
        // shows 1.5.
        if (r > 0 && rowEntries[r - 1] && rowEntries[r - 1]->results) {
            row.time -= rowEntries[r - 1]->results->fPrevLapTime;
            row.showGap = true;
        }
        if (widget) widget->ShowRow(int(r), row);
        showing = true;
        shownFor = 0.0f;
    }
}

void StandingsController::OnNotify(IObject* sender, int32_t event, uintptr_t argument)
{
    if (!enabled || !target || !CurrentRace.Get()) return;
    if (!HudRace::FromRace(sender)) {
        // The movie played the table off: reset at the next frame, out of the movie's own
        // parse that reports it (the reset moves the gap's clip).
        if (event == 0 && widget && sender == static_cast<IObject*>(widget)) tableOff = true;
        return;
    }
    switch (event) {
    case RaceEvent_RaceEnded:
        Reset();
        // Set after Reset, which clears both flags.
        closed = true;
        raceOver = true;
        if (widget && widget->IsTableShown()) widget->HideTable();
        break;
    case RaceEvent_LapCompleted:
        OnParticipantPassed(reinterpret_cast<VData*>(argument), false);
        break;
    case RaceEvent_LapCounterChanged: {
        const RaceCounterEvent* e = reinterpret_cast<const RaceCounterEvent*>(argument);
        if (e) OnParticipantPassed(e->vdata, e->wentBack == 1);
        break;
    }
    case RaceEvent_LineCrossed:
        OnLap(reinterpret_cast<const void*>(argument));
        break;
    case RaceEvent_PartialTime: {
        const RacePartialEvent* e = reinterpret_cast<const RacePartialEvent*>(argument);
        if (e) OnSplit(e->vdata, e->index, false);
        break;
    }
    case RaceEvent_SectorCounterChanged: {
        const RaceCounterEvent* e = reinterpret_cast<const RaceCounterEvent*>(argument);
        if (e) OnSplit(e->vdata, e->value, e->wentBack == 1);
        break;
    }
    case RaceEvent_RunRestartedAtStart:
        Reset();
        // Reset keeps this count, so it is cleared here; otherwise the first laps of the new run
        // would not open the table.
        positionsReached = 0;
        break;
    case RaceEvent_StateChanged:
        if (argument == 1) {
            Hide();
            if (widget) widget->ClearRows();
            Reset();
        } else if (argument == 3) {
            RefreshProvider();
        }
        break;
    default:
        break;
    }
}
