// A damped spring the pass-by tremor and the hand-held wander kick; stepped semi-implicitly
// so that it stays stable at any frame length.
#pragma once

namespace cameralib {

struct NoiseSpring {
    float stiffness = 0.0f;
    float damping = 0.0f;
    float mass = 1.0f;
    float displacement = 0.0f;
    float speed = 0.0f;

    void SetFrequency(float w) { stiffness = w * w * mass; }
    // The amplitude enters squared.
    void Kick(float a) { speed = a * a * stiffness / mass; }
    void Step(float dt)
    {
        displacement = displacement + dt * speed / (1.0f + dt * damping / mass);
        speed = (speed - (stiffness / mass) * dt * displacement) / (1.0f + (damping / mass) * dt);
    }
};

} // namespace cameralib
