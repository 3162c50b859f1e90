#include "game/overprints/PhantomVisibilityController.h"

#include "game/overprints/RaceControllerLink.h"

PhantomVisibilityController::PhantomVisibilityController()
{
    if (IObject* controller = RaceControllerLink::GetController()) controller->AddObserver(this);
}

PhantomVisibilityController::~PhantomVisibilityController()
{
    if (IObject* controller = RaceControllerLink::GetController()) controller->RemoveObserver(this);
}

void PhantomVisibilityController::SetWidget(PhantomVisibilityWidget* w)
{
    // A widget let go of while it shows the notice would have nobody left to hide it.
    if (showing && widget && widget != w) widget->SetVisible(false);
    widget = w;
    if (widget) widget->SetVisible(false);
    // The attached widget starts hidden, and "showing" says what it shows: a notice wiped by
    // the attach is over.
    showing = false;
}

void PhantomVisibilityController::SetEnabled(bool on)
{
    enabled = on;
    if (!on && widget) {
        widget->SetVisible(false);
        showing = false;
    }
}

void PhantomVisibilityController::OnNotify(IObject* sender, int32_t event, uintptr_t argument)
{
    if (!enabled || !sender || sender != RaceControllerLink::GetController() || event != kEventGhostsSwitched) return;
    if (!widget) return;
    widget->SetState(argument == 1);
    widget->SetVisible(true);
    showing = true;
    stopwatch.StartMilliseconds(kShowMilliseconds);
}

void PhantomVisibilityController::Update(float)
{
    if (!widget || !showing) return;
    if (stopwatch.GetElapsedMilliseconds() * 1000 >= stopwatch.GetDurationMicroseconds()) {
        showing = false;
        widget->SetVisible(false);
    }
}
