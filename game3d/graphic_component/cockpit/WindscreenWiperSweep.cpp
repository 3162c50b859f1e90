/*
 * Swings phase between its ends; overshoot is cut off: 1.4 plus 0.2 stops at an angle of 1.5.
 */
#include "game3d/graphic_component/cockpit/WindscreenWiperSweep.h"

void WindscreenWiperSweep::Advance(float dt)
{
    if (!active) return;
    phase += dt * direction * speed;
    if (phase > angle) {
        phase = angle;
        direction = -1.0f;
    } else if (phase < 0.0f) {
        phase = 0.0f;
        direction = 1.0f;
    }
}
