// One value pulled towards a moving target by the spring law of SpringDamperFilter: the
// distance to the end an online phantom shows, smoothed between the states its owner sends.
#pragma once
#include "libs/cameralib/behaviours/SpringDamperFilter.h"

class DistanceDamper {
public:
    // Natural frequency 0.75 Hz (w = 0.75 pi), weight A (against its own motion) 0, weight
    // B (against the motion relative to the target) 1: a critically damped follower.
    DistanceDamper();
    // At rest on the value; the last target is the value, the target speed 0.
    void Reset(float value);
    // One step of the law over dt (negative: run backwards) towards the target moving at
    // the target speed; returns the new value.
    float Step(float dt, float target, float targetSpeed);

    float GetPosition() const { return m_filter.GetValue().x; }
    float GetVelocity() const { return m_filter.GetVelocity().x; }
    float GetLastTarget() const { return m_fLastTarget; }
    float GetTargetSpeed() const { return m_fTargetSpeed; }
    void SetLastTarget(float target, float speed)
    {
        m_fLastTarget = target;
        m_fTargetSpeed = speed;
    }

private:
    cameralib::SpringDamperFilter m_filter;
    float m_fLastTarget = 0.0f;
    float m_fTargetSpeed = 0.0f;
};
