/*
 * Turns race events and the target's results into the time the widget shows. OnNotify only records
 * what happened, as flags or a held time, and Update acts on it at the next frame. The results
 * pointer is taken once in SetTarget, while the event handlers look the target's entry up again
 * each time.
 */
#include "game/overprints/CurrentLapTimeController.h"

#include "game/overprints/RaceObserver.h"
#include "libs/gamelib/AbsRaceSettings.h"
#include "libs/gamelib/RaceEvents.h"
#include "libs/gamelib/VData.h"

CurrentLapTimeController::CurrentLapTimeController() { HudRace::Observe(this); }

CurrentLapTimeController::~CurrentLapTimeController() { HudRace::Leave(this); }

VData* CurrentLapTimeController::FindEntry() const
{
    const CAbsRace* race = CurrentRace.Get();
    if (!race || !target) return nullptr;
    for (int i = 0; i < race->GetNumVehicles(); ++i)
        if (VData* v = race->GetVData(i); v && v->vehicle == target) return v;
    return nullptr;
}

void CurrentLapTimeController::SetTarget(CXR_BaseVehicle* vehicle)
{
    target = vehicle;
    // FindEntry searches for target, so target is assigned first. The vehicle must already be
    // among the race's entries, or results stays null and the running clock shows as reset.
    const VData* v = FindEntry();
    results = v ? v->results : nullptr;
}

void CurrentLapTimeController::Hold(float time)
{
    mode = kHolding;
    heldTime = time;
    holdLeft = kHoldSeconds;
}

void CurrentLapTimeController::OnNotify(IObject* sender, int32_t event, uintptr_t argument)
{
    // Events arriving while disabled are dropped, not kept for later.
    if (!HudRace::FromRace(sender) || !enabled) return;
    switch (event) {
    case RaceEvent_RaceEnded:
        raceEnded = true;
        break;
    case RaceEvent_LapCompleted: {
        const VData* v = reinterpret_cast<const VData*>(argument);
        // The showing flag is the one the last Update computed, so a lap completed while the
        // display was held back starts no hold.
        if (v && v == FindEntry() && showing && v->results) Hold(v->results->fPrevLapTime);
        break;
    }
    case RaceEvent_PartialTime: {
        const RacePartialEvent* e = reinterpret_cast<const RacePartialEvent*>(argument);
        if (e && e->vdata && e->vdata == FindEntry() && e->vdata->results) Hold(e->vdata->results->fLapTime);
        break;
    }
    case RaceEvent_StateChanged:
        if (argument == 1) frozen = false;
        break;
    default:
        break;
    }
}

void CurrentLapTimeController::Update(float dt)
{
    // The end of the race is consumed once, even when the next test returns early; endedNow
    // carries it through this frame only.
    const bool endedNow = raceEnded;
    if (raceEnded) {
        frozen = true;
        raceEnded = false;
    }
    if (!enabled || !target) return;
    // The clock stops on the time the results give the participant who finished: a split
    // still held, or the lap's last running value, would stay on it instead.
    if (endedNow && widget && results && results->bFinish) {
        // Any hold is abandoned. The final time is written this once and then stays, because
        // frozen stops the later writes.
        mode = kRunning;
        widget->SetTime(results->fRaceTime);
        return;
    }
    const CAbsRace* race = CurrentRace.Get();
    // A non-null v implies a non-null race, since FindEntry finds nothing without one; the test
    // below relies on that.
    const VData* v = FindEntry();
    const CAbsRaceSettings* settings = race ? race->GetSettings() : nullptr;
    // The race holding its vehicles holds the participant's display.
    showing = !(v && race->IsHoldingVehicles() && settings && int32_t(settings->RaceType) != kShowWhileHeldRaceType);
    if (!widget) return;
    if (mode == kRunning) {
        if (frozen) return;
        const bool extraTime = race && race->IsExtraTimeRunning();
        if (showing && results && (results->fRaceTime > 0.0f || extraTime)) {
            const bool raceTime = showRaceTime || (race && race->IsOnline() && results->bFinish && results->fDistanceFromEnd == 0.0f);
            widget->SetTime(raceTime ? results->fRaceTime : results->fLapTime);
        } else {
            widget->ResetTime();
        }
        return;
    }
    // The frame that ends a hold writes nothing. With frames of 0.5 s, a 4 s hold shows for eight
    // frames, the ninth switches the mode and the tenth writes the running time.
    if (!showing || holdLeft <= 0.0f) {
        mode = kRunning;
        return;
    }
    // The hold keeps counting down while frozen, though nothing is drawn.
    holdLeft -= dt;
    if (frozen) return;
    if (heldTime > 0.0f)
        widget->SetTime(heldTime);
    else
        widget->ResetTime();
}
