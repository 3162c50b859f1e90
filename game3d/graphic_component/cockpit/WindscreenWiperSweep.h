// One windscreen wiper's sweep: where its blade pivots and reaches on the windscreen texture
// (for the lens drops it clears) and its current angle, which the blades, the lens drops
// and the wiper sound follow.
#pragma once

struct WindscreenWiperSweep {
    // Texture space mapped to -1..1.
    float pivot[2] = {0.0f, 0.0f};
    float toStart[2] = {0.0f, 0.0f};
    float toEnd[2] = {0.0f, 0.0f};
    float angle = 0.0f; // sweep extent, radians
    float speed = 0.0f; // radians per second
    float phase = 0.0f; // 0..angle
    float direction = 1.0f;
    bool active = false;

    // Moves the blade while active, turning back at either end of the sweep.
    void Advance(float dt);
};
