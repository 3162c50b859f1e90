/*
 * Moves the bars of the split-time strip and colours its sectors. Update turns each active bar's
 * remaining distance into a ratio from 0 to 1 within its sector, while race events colour a sector
 * by whether the player was fastest there. Both paths share currentSector, maxSector and
 * bestProgress, which keep the player's fill from slipping back outside a rewind. The end of the
 * race freezes the strip, and ResetBar releases it.
 */
#include "game/overprints/SplitTimeBarController.h"

#include "game/overprints/RaceObserver.h"
#include "game/overprints/StageStatistics.h"
#include "game3d/graphic_component/cameras/RaceViewManger.h"
#include "libs/gamelib/BaseVehicleManager.h"
#include "libs/gamelib/RaceEvents.h"
#include "libs/gamelib/VData.h"

SplitTimeBarController::SplitTimeBarController() { HudRace::Observe(this); }

// Pairs with the constructor's Observe, so the race does not go on notifying a destroyed
// controller.
SplitTimeBarController::~SplitTimeBarController() { HudRace::Leave(this); }

bool SplitTimeBarController::IsRewinding() const { return viewManager && viewManager->IsRewindActive(); }

int SplitTimeBarController::PlayerBar() const
{
    const int bar = provider ? provider->GetPlayerBar() : 0;
    // A negative answer from the provider falls back to bar 0, so callers can use the result as an
    // index.
    return bar < 0 ? 0 : bar;
}

// Finds the vehicle's index by its shared physics component, not by the vehicle pointer; -1 means
// it was not found. A provider already set is not told here: it receives the index in
// SetDataProvider, which therefore has to be called again after a change of target.
void SplitTimeBarController::SetTarget(CXR_BaseVehicle* vehicle)
{
    target = vehicle;
    targetIndex = -1;
    const CAbsRace* race = CurrentRace.Get();
    const CXR_BaseVehicleManager* manager = race ? race->GetVehicleManager() : nullptr;
    if (!manager || !vehicle) return;
    for (int i = 0; i < manager->GetVehicleCount(); ++i) {
        const CXR_BaseVehicle* v = manager->GetVehicle(i);
        if (v && v->GetPhysicsComponent() && v->GetPhysicsComponent() == vehicle->GetPhysicsComponent()) {
            targetIndex = i;
            return;
        }
    }
}

void SplitTimeBarController::SetDataProvider(IDataProvider* p)
{
    // Null detaches the provider; Update and OnNotify then do nothing.
    provider = p;
    if (!provider) return;
    provider->SetTarget(targetIndex);
    barCount = provider->GetBarCount();
    if (widget) {
        widget->SetPlayerBar(PlayerBar());
        TextLib::TextEntry name;
        for (int i = 0; i < barCount; ++i) {
            // Inactive bars are skipped; an active bar without a name gets the empty text, so no
            // earlier name stays on it.
            if (!provider->IsBarActive(i)) continue;
            if (!provider->GetName(i, name, true)) name = TextLib::TextEntry("EMPTY_STRING", 0);
            widget->SetBarName(i, name);
        }
    }
    provider->RefreshResults();
}

void SplitTimeBarController::Update(float)
{
    if (!enabled || !target || !provider || !widget) return;
    // The player's bar gives the sector the strip fills.
    const int playerBar = PlayerBar();
    const int s = provider->GetSector(playerBar);
    // This leaves the whole frame undrawn, the opponents' bars included.
    if (s > 254 || frozen) return;
    if (s != currentSector) {
        currentSector = s;
        if (s > maxSector) {
            maxSector = s;
            // A sector further than any before starts its fill afresh; -1 stands for no progress
            // yet.
            bestProgress = -1.0f;
        }
    }
    // Drawn on the player's marker, every other bar on the opponents' markers in order.
    widget->SetPlayerBar(playerBar);
    TextLib::TextEntry name;
    for (int i = 0; i < barCount; ++i) {
        if (!provider->IsBarActive(i)) {
            widget->HideBar(i);
            continue;
        }
        // The progress is the distance still to go. With a start of 1000 and an end of 600 the
        // length is 400, and 100 left gives 1 - 100 / 400 = 0.75.
        const float d = provider->GetProgress(i);
        const float length = provider->GetSectorStart(i) - provider->GetSectorEnd(i);
        // At the end of a sector without length (missing split markers) the bar stands at
        // its start rather than at 0 / 0.
        float ratio = length == 0.0f && d == 0.0f ? 0.0f : 1.0f - d / length;
        if (i == playerBar) {
            // The fill only grows: the distance left must not exceed the smallest seen, unless a
            // rewind is active, and the sector must not lie behind the furthest one. After 100
            // left, a reading of 120 changes nothing, while 90 does.
            if ((bestProgress == -1.0f || IsRewinding() || bestProgress >= d) && (maxSector == -1 || currentSector >= maxSector)) {
                bestProgress = d;
                if (ratio >= 0.0f && ratio <= 1.0f) widget->FillSector(currentSector, ratio);
            }
        }
        const int sector = provider->GetSector(i);
        // More distance left than the sector is long gives a negative ratio. The marker then
        // stands at the start, or at the end once the bar has reached the finish. The player's
        // fill above skips such values instead of clamping them.
        if (ratio < 0.0f) ratio = sector >= kFinishSplit ? 1.0f : 0.0f;
        if (provider->GetName(i, name, false)) widget->SetBarName(i, name);
        if (ratio > 1.0f) ratio = 1.0f;
        widget->PlaceBar(i, sector, ratio);
    }
    if (coloursPending) {
        if (perBarColours) {
            uint32_t colour = 0;
            for (int i = 0; i < barCount; ++i)
                if (provider->GetColour(i, colour)) widget->SetBarColour(i, colour);
        } else {
            for (int i = 0; i < barCount; ++i) widget->SetBarColour(i, barColour);
        }
    }
}

void SplitTimeBarController::ShowSplitResult(int split)
{
    if (!provider) return;
    provider->SortBySplit(split);
    bool valid = false;
    const bool fastest = provider->IsPlayerFastest(split, valid);
    // The sector keeps its colour when the provider reports no valid comparison.
    if (valid && widget) widget->ColourSector(split, fastest ? fastestColour : notFastestColour);
}

void SplitTimeBarController::ResetBar()
{
    currentSector = -1;
    maxSector = -1;
    frozen = false;
    bestProgress = -1.0f;
    if (widget) widget->ResetSectors(runningColour);
}

void SplitTimeBarController::OnNotify(IObject* sender, int32_t event, uintptr_t argument)
{
    if (!HudRace::FromRace(sender) || !enabled || !provider || !target) return;
    switch (event) {
    // The car is not compared with the target, so a rival's finish also has the player's result at
    // that split worked out again. In lap mode iLap 3 means split 2.
    case RaceEvent_VehicleFinished: {
        const VData* v = reinterpret_cast<const VData*>(argument);
        if (!lapMode)
            ShowSplitResult(kFinishSplit);
        else if (v && v->results)
            ShowSplitResult(v->results->iLap - 1);
        break;
    }
    case RaceEvent_LapCompleted: {
        const VData* v = reinterpret_cast<const VData*>(argument);
        if (lapMode && v && v->results && v->results->iLap >= 0) ShowSplitResult(v->results->iLap - 1);
        break;
    }
    case RaceEvent_LapCounterChanged:
    case RaceEvent_SectorCounterChanged: {
        // Lap counters count only in lap mode and sector counters only outside it.
        if ((event == RaceEvent_LapCounterChanged) != lapMode) break;
        const RaceCounterEvent* e = reinterpret_cast<const RaceCounterEvent*>(argument);
        if (!e) break;
        const int k = e->value;
        if (event == RaceEvent_LapCounterChanged && k < 0) break;
        currentSector = k;
        // Lifts the furthest-sector guard, so Update can fill sector k even after the car went
        // back.
        maxSector = -1;
        if (e->wentBack == 1) {
            if (widget) widget->ColourSector(k, runningColour);
        } else {
            ShowSplitResult(k);
        }
        // Redraws at once instead of on the next frame; the time step is not used.
        Update(0.0f);
        break;
    }
    case RaceEvent_PartialTime: {
        const RacePartialEvent* e = reinterpret_cast<const RacePartialEvent*>(argument);
        if (!lapMode && e) ShowSplitResult(e->index);
        break;
    }
    case RaceEvent_RewindUsed:
        // After a rewind more distance is left than before, and the old best would hold the fill
        // still until the car passed that point again.
        bestProgress = -1.0f;
        break;
    case RaceEvent_StateChanged:
        if (argument == 1) {
            ResetBar();
        } else if (argument == 3) {
            ResetBar();
            bestProgress = -1.0f;
            // Taken up right after the reset, so the strip starts in the sector the player is in.
            currentSector = provider->GetSector(PlayerBar());
            provider->RefreshSector();
            provider->RefreshResults();
        }
        break;
    case RaceEvent_OnlineResultStored:
        // Splits count from 0, so with a splitCount of 4 this is split 3.
        ShowSplitResult(splitCount - 1);
        break;
    case RaceEvent_RaceEnded2: {
        frozen = true;
        currentSector = -1;
        GameStats::RaceStats* stats = StageStatistics::Current();
        if (!stats) break;
        // Counted from 0 each time, so a repeated event does not add to an earlier total.
        stats->GreenSectors = 0;
        for (int k = 0; k < splitCount; ++k) {
            provider->SortBySplit(k);
            bool valid = false;
            // The call comes first in the condition because it is what sets valid.
            if (provider->IsPlayerFastest(k, valid) && valid) ++stats->GreenSectors;
        }
        break;
    }
    default:
        break;
    }
}
