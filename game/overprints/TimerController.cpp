/*
 * Counts whole seconds down from frame times: fraction holds what is left of the current second,
 * and remaining the seconds displayed. Update does nothing while disabled or paused, and the
 * widget is redrawn only when a second passes.
 */
#include "game/overprints/TimerController.h"

#include <cmath>

void TimerController::SetWidgetVisible(bool visible)
{
    if (widget) widget->SetVisible(visible);
}

void TimerController::Show(uint32_t seconds, const char* label)
{
    if (!widget) return;
    if (label) widget->PlayLabel(label);
    widget->SetTime(float(seconds));
}

void TimerController::Set(uint32_t seconds, bool visible)
{
    remaining = seconds;
    running = false;
    hideAtZero = true;
    blinkFrom = 5;
    fraction = 1.0f;
    SetWidgetVisible(visible);
    Show(remaining, "FRM_static");
}

// Leaves hideAtZero as the last Set or StartWithEvent made it.
void TimerController::Start(uint32_t seconds, bool visible, int32_t blinkThreshold)
{
    remaining = seconds;
    blinkFrom = blinkThreshold;
    zeroEvent = -1;
    running = true;
    fraction = 1.0f;
    SetWidgetVisible(visible);
    Show(remaining, "FRM_static");
}

void TimerController::StartWithEvent(uint32_t seconds, int32_t eventArgument, bool visible, int32_t blinkThreshold,
                                     bool hide)
{
    Start(seconds, visible, blinkThreshold);
    // Must follow Start, which clears the event; -1 means that none is sent.
    zeroEvent = eventArgument;
    hideAtZero = hide;
}

void TimerController::Stop(bool hide)
{
    running = false;
    remaining = 0;
    SetWidgetVisible(!hide);
    zeroEvent = -1;
    fraction = 1.0f;
    Show(0, "FRM_static");
}

void TimerController::Update(float dt)
{
    if (!enabled || !running) return;
    fraction -= dt;
    if (fraction >= 0.0f) return;
    // Whole seconds elapsed, never more than are left.
    uint32_t k = uint32_t(std::floor(-fraction)) + 1;
    if (k > remaining) k = remaining;
    remaining -= k;
    fraction += float(k);
    if (k == 0) return;
    Show(remaining, nullptr);
    if (remaining == 0) {
        if (zeroEvent != -1) Notify(0, uintptr_t(intptr_t(zeroEvent)));
        // Compared in 64 bits with sign, so a negative threshold never blinks.
        Stop(hideAtZero);
    } else if (int64_t(remaining) <= blinkFrom && widget) {
        widget->PlayLabel("FRM_blink");
    }
}
