// A value that follows a moving target like a damped spring: it accelerates towards the
// target and its rate, so a jolt of the target arrives smoothed and a little late.
#pragma once

struct SecondOrderFollower {
    struct Params {
        float stiffness;
        float unused;
        float damping;     // on the follower's own rate
        float rateDamping; // on the gap between its rate and the target's
    };
    float value = 0.0f;
    float rate = 0.0f;
    float acceleration = 0.0f;
    float lastTarget = 0.0f;
    float lastTargetRate = 0.0f;
    Params params{};

    explicit SecondOrderFollower(const Params& p = {}) : params(p) {}
    // Advances by dt towards the target moving at the target rate (a negative dt mirrors
    // the signs of the step).
    void Step(float dt, float target, float targetRate);
    // Value, rate, acceleration and the remembered target back to 0; the parameters stay.
    void ResetState();
};
