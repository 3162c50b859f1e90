// A value run between two bounds: the online service tasks use it as their time-out while
// they wait for an answer (0 to 50 for the statistics, 0 to 10 for a quick join, 0 to 30
// for a search), advancing it by each update's time step.
#pragma once
#include <cstdint>

class RangeTimer {
public:
    // Counts down towards the lower bound; any other direction counts up.
    static constexpr int32_t kDown = 1;
    static constexpr int32_t kUp = -1;

    // Not running; the value is first set by Start.
    RangeTimer(float lower, float upper) : m_fLower(lower), m_fUpper(upper) {}

    // Sets the value and direction and runs; the bounds stay. A running timer restarts.
    void Start(float value, int32_t direction);
    // Moves the value by `elapsed` in the timer's direction; true when it reached the bound
    // it runs to. The running flag is left alone: the owner that acts on the end clears it.
    bool Advance(float elapsed);
    void Stop() { m_bRunning = false; }

    float GetLower() const { return m_fLower; }
    float GetUpper() const { return m_fUpper; }
    float GetValue() const { return m_fValue; }
    int32_t GetDirection() const { return m_iDirection; }
    bool IsRunning() const { return m_bRunning; }

private:
    float m_fLower;
    float m_fUpper;
    float m_fValue = 0.0f;
    int32_t m_iDirection = kUp;
    bool m_bRunning = false;
};
