/*
 * Decides when the split table appears and fills its rows from the data provider. When the target
 * reaches a split, the split is stored in currentSplit and a delay starts; Update shows the table
 * once the delay has run out, and another car reaching the same split after that redraws it at
 * once. ShowTable also feeds the gap widget and keeps the player's position in lastPosition,
 * against which the next split is compared. A restored split shows nothing and only works
 * lastPosition out again.
 */
#include "game/overprints/SingleStageStandingsController.h"

#include "game/overprints/GapWidget.h"
#include "game/overprints/StageStatistics.h"
#include "game3d/graphic_component/cameras/RaceViewManger.h"
#include "libs/gamelib/VData.h"

bool SingleStageStandingsController::IsRewinding() const { return viewManager && viewManager->IsRewindActive(); }

void SingleStageStandingsController::StartSplit(int split, bool restore)
{
    // The race's end hid the gap on the time of the last split: the finish replay passing
    // that split again must not bring it back.
    if (raceOver) return;
    currentSplit = split;
    if (restore) {
        RecomputeLastPosition();
        return;
    }
    // Without a provider the delay is 0, so the next Update may already end it.
    stopwatch.StartMilliseconds(uint32_t(provider ? provider->GetShowDelay() : 0));
    pending = true;
}

void SingleStageStandingsController::OnSplit(VData* entry, int split, bool restore)
{
    // Super special stages count laps instead, through OnParticipantPassed.
    if (superSpecialStage || !entry) return;
    if (IsTarget(entry)) {
        StartSplit(split, restore);
    } else if (!raceOver && currentSplit >= 0 && stopwatch.GetRemainingMilliseconds() == 0 && split == currentSplit) {
        ShowTable();
    }
}

void SingleStageStandingsController::OnParticipantPassed(VData* entry, bool restore)
{
    if (!entry || !entry->results) return;
    if (superSpecialStage) {
        // Splits count from 0 here: iLap 1 is split 0.
        const int split = entry->results->iLap - 1;
        if (raceOver) return;
        if (IsTarget(entry)) {
            if (restore) {
                currentSplit = split;
                RecomputeLastPosition();
                return;
            }
            StartSplit(split, false);
        } else if (!restore && currentSplit >= 0 && split == currentSplit && stopwatch.GetRemainingMilliseconds() == 0) {
            ShowTable();
        }
    }
    if (!restore) UpdatePositionStatistics();
}

// ShowTable can run several times for one split and overwrites lastPosition each time, so the
// older position is saved only when the split changes. Coming from 5th and now 3rd, the first call
// returns 5, and a redraw of the same split still returns 5. The statistics are updated here
// because they too need lastPosition before ShowTable replaces it.
int SingleStageStandingsController::PreviousPositionFor(int split)
{
    if (split != lastSplit) {
        previousPosition = lastPosition;
        lastSplit = split;
        if (split > 0) UpdatePositionStatistics();
    }
    return previousPosition;
}

void SingleStageStandingsController::ShowTable()
{
    const int s = currentSplit;
    if (s < 0 || !provider || !widget) return;
    // Sorting comes first because the rows below are asked for by their place at this split.
    provider->Sort(s);
    const int rows = int(rowEntries.size());
    const CVehicleCfg* leader = provider->GetEntry(0, s, rows);
    const bool leaderHasTime = leader && provider->HasTime(leader, s);
    const float leaderTime = leaderHasTime ? provider->GetTime(leader, s) : 0.0f;
    for (int r = 0; r < rows; ++r) {
        CVehicleCfg* entry = provider->GetEntry(r, s, rows);
        // A car without a time at this split leaves its row untouched; its own arrival can fill it
        // later.
        if (!entry || !provider->HasTime(entry, s)) continue;
        Row row;
        row.isPlayer = entry->IsHuman() && !entry->IsRemote();
        row.rosterIndex = provider->GetRosterIndex(entry);
        row.position = provider->GetPosition(entry, s);
        row.hasColour = true;
        ColourRow(*entry, row);
        const float own = provider->GetTime(entry, s);
        // The first row shows its full time, the others their distance to it: 102.5 behind a
        // leader on 100.0 shows 2.5.
        if (r > 0) {
            row.time = own - leaderTime;
            row.showGap = true;
        } else {
            row.time = own;
        }
        if (IsPlayerRow(*entry) && gapWidget) {
            // A leading player is measured against second place, which gives a negative gap: 100.0
            // against 101.5 is -1.5. Until second place has a time, the player's own time is shown
            // and marked as not relative.
            float gap = own;
            bool relative = false;
            if (r > 0) {
                if (leaderHasTime) {
                    gap = row.time;
                    relative = true;
                }
            } else if (const CVehicleCfg* second = provider->GetEntry(1, s, rows);
                       second && provider->HasTime(second, s) && provider->GetTime(second, s) > 0.0f) {
                gap = own - provider->GetTime(second, s);
                relative = true;
            }
            // Must be read before lastPosition is overwritten below.
            const int previous = PreviousPositionFor(s);
            gapWidget->ShowPosition(row.position, previous, gap, relative, s > 0);
            lastPosition = row.position;
        }
        if (widget->ShowRow(r, row)) {
            showing = true;
            shownFor = 0.0f;
        }
        if (size_t(r) < rowShown.size()) rowShown[size_t(r)] = true;
    }
}

void SingleStageStandingsController::UpdatePositionStatistics()
{
    if (!provider) return;
    int split = currentSplit;
    if (split < 0) split = superSpecialStage && targetEntry && targetEntry->results ? targetEntry->results->iLap : 4;
    provider->Sort(split);
    const CVehicleCfg* player = nullptr;
    // The walk ends at the player or at the first null entry, so a provider has to return null
    // past its last row.
    for (int r = 0; CVehicleCfg* entry = provider->GetEntry(r, split, kMaxRaceVehicles); ++r)
        if (entry->IsHuman() && !entry->IsRemote()) {
            player = entry;
            break;
        }
    if (!player) return;
    const int best = provider->GetPosition(player, split);
    // Only a new best is stored: from 8th to 5th is 3 places, which replaces a 2 but not a 4.
    if (GameStats::RaceStats* stats = StageStatistics::Current(); stats && lastPosition - best > stats->MaxGainedPositionsInSector)
        stats->MaxGainedPositionsInSector = lastPosition - best;
}

void SingleStageStandingsController::RecomputeLastPosition()
{
    // The position to compare with is the one at the split before: for split 3 the provider is
    // sorted by split 2. At split 0, or if the player is not among the rows, kNoPosition stays.
    lastPosition = kNoPosition;
    if (currentSplit <= 0 || !provider) return;
    const int split = currentSplit - 1;
    provider->Sort(split);
    const int rows = int(rowEntries.size());
    for (int r = 0; r < rows; ++r) {
        const CVehicleCfg* entry = provider->GetEntry(r, split, rows);
        if (entry && entry->IsHuman() && !entry->IsRemote()) {
            lastPosition = provider->GetPosition(entry, split);
            return;
        }
    }
}

void SingleStageStandingsController::Update(float dt)
{
    StandingsController::Update(dt);
    if (pending && stopwatch.HasExpired()) {
        // A delay that ends during a rewind drops the table rather than postponing it.
        if (!IsRewinding()) ShowTable();
        pending = false;
    }
}

void SingleStageStandingsController::Hide()
{
    if (gapWidget) gapWidget->Hide();
    std::fill(rowShown.begin(), rowShown.end(), false);
    pending = false;
    // With no current split, other cars reaching a split cannot bring the table back until the
    // target starts a new one.
    currentSplit = -1;
}

void SingleStageStandingsController::Reset()
{
    StandingsController::Reset();
    Hide();
}

void SingleStageStandingsController::RefreshProvider()
{
    if (provider) provider->Refresh();
}
