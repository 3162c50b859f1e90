/*
 * Shows the number of rewinds left and dims the widget when none can be used. The count is loaded
 * from the race settings when a widget is set or a state change to 1 arrives, then counted down on
 * the controller's rewind events. Update polls whether a rewind is possible at that moment.
 */
#include "game/overprints/RewindOverprintController.h"

#include "game/overprints/RaceObserver.h"
#include "libs/gamelib/AbsRaceSettings.h"
#include "game/overprints/RaceControllerLink.h"
#include "libs/gamelib/RaceEvents.h"

RewindOverprintController::RewindOverprintController()
{
    HudRace::Observe(this);
    if (IObject* controller = RaceControllerLink::GetController()) controller->AddObserver(this);
}

RewindOverprintController::~RewindOverprintController()
{
    HudRace::Leave(this);
    if (IObject* controller = RaceControllerLink::GetController()) controller->RemoveObserver(this);
}

void RewindOverprintController::SetWidget(Widgets::Racing::Rewind* w)
{
    if (w) {
        widget = w;
        countDisplay = w->GetCount();
    }
    RefreshCount();
}

void RewindOverprintController::ShowCount()
{
    if (countDisplay) countDisplay->SetNumber(rewindsLeft);
}

void RewindOverprintController::RefreshCount()
{
    // Without a race or its settings the last count stands and is shown again.
    if (const CAbsRace* race = CurrentRace.Get(); race && race->GetSettings()) {
        const int32_t allowed = race->GetSettings()->NumRewind;
        // A negative setting becomes 0; cast directly, -1 would turn into 4294967295.
        rewindsLeft = allowed > 0 ? uint32_t(allowed) : 0;
    }
    ShowCount();
}

void RewindOverprintController::Update(float)
{
    if (!enabled || !widget) return;
    const RaceRewindState* rewind = RaceControllerLink::GetRewindState();
    // Without a rewind-capable controller the widget keeps the alpha it has.
    if (!RaceControllerLink::GetController() || !rewind || !rewind->HasRewindStep()) return;
    const int32_t alpha = rewind->IsRewindPossible() && rewindsLeft > 0 ? kAlphaUsable : kAlphaDimmed;
    if (widget->GetAlpha() != alpha) widget->SetAlpha(uint8_t(alpha));
}

void RewindOverprintController::OnNotify(IObject* sender, int32_t event, uintptr_t value)
{
    if (!enabled || !sender) return;
    IObject* controller = RaceControllerLink::GetController();
    const bool fromRace = HudRace::FromRace(sender);
    if (!fromRace && sender != controller) return;
    if (event == RaceEvent_StateChanged && value == 1) {
        RefreshCount();
    } else if (event == RaceEvent_RewindUsed && sender == controller) {
        // The count is unsigned, so taking one from 0 would wrap round.
        if (rewindsLeft > 0) {
            --rewindsLeft;
            ShowCount();
        }
    }
}
