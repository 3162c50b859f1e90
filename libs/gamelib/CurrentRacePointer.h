// The current race as the rest of the program reads it: one pointer, read on the main
// thread every frame while the race construction makes the next race on the worker (whose
// construction clears it). Reads and writes are atomic, so neither side sees half a value.
#pragma once
#include <atomic>

class CAbsRace;

class CurrentRacePointer {
public:
    constexpr CurrentRacePointer() = default;
    CurrentRacePointer(const CurrentRacePointer&) = delete;

    CurrentRacePointer& operator=(CAbsRace* race)
    {
        m_race.store(race, std::memory_order_release);
        return *this;
    }
    CurrentRacePointer& operator=(const CurrentRacePointer& other) = delete;
    operator CAbsRace*() const { return m_race.load(std::memory_order_acquire); }
    CAbsRace* operator->() const { return m_race.load(std::memory_order_acquire); }
    CAbsRace* Get() const { return m_race.load(std::memory_order_acquire); }

private:
    std::atomic<CAbsRace*> m_race{nullptr};
};
