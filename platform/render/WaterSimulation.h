// The engine's water simulation: one per process, deforming the water meshes of the
// current level on the schedulers it is given. Without a GPU it simulates no waves: it
// keeps whether it is on, the schedulers it was given and how often a level ended.
#pragma once
#include <cstdint>

namespace ZUN {

class CScheduler;

class WaterSimulation {
public:
    static WaterSimulation& GetInstance();

    // Whether the engine was built with the simulation on; the platform's default is on.
    void SetEnabled(bool on) { m_bEnabled = on; }
    bool IsEnabled() const { return m_bEnabled; }
    // The schedulers the wave updates run on (the task scheduler first).
    void PlatformSetSchedulers(CScheduler* first, CScheduler* second)
    {
        m_pFirst = first;
        m_pSecond = second;
    }
    CScheduler* GetFirstScheduler() const { return m_pFirst; }
    CScheduler* GetSecondScheduler() const { return m_pSecond; }
    // The level's water leaves the simulation.
    void EndLevel() { ++m_levelsEnded; }
    uint32_t GetLevelsEnded() const { return m_levelsEnded; }
    // Back to the state at start-up (tests).
    void Reset() { *this = WaterSimulation(); }

private:
    bool m_bEnabled = true;
    CScheduler* m_pFirst = nullptr;
    CScheduler* m_pSecond = nullptr;
    uint32_t m_levelsEnded = 0;
};

} // namespace ZUN
