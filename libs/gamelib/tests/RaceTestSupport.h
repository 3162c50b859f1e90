// The offline race with a step counter, an event recorder and an observer recorder for the tests.
#pragma once
#include <string>
#include <utility>
#include <vector>

#include "libs/gamelib/AbsRace.h"
#include "libs/gamelib/Race.h"

namespace RaceTest {

// Records the race events an observer is told of.
class EventLog : public IObject {
public:
    void OnNotify(IObject*, int32_t event, uintptr_t data) override { events.emplace_back(event, data); }
    std::vector<int> Codes() const
    {
        std::vector<int> codes;
        for (auto& e : events) codes.push_back(e.first);
        return codes;
    }
    int Count(int code) const
    {
        int n = 0;
        for (auto& e : events) n += e.first == code;
        return n;
    }
    std::vector<std::pair<int, uintptr_t>> events;
};

// Records life-cycle notifications by name.
class LifeCycleLog : public RaceLifeCycleEventsObserver {
public:
    void OnFlowRestarted() override { calls.push_back("FlowRestarted"); }
    void OnCountdownStarted() override { calls.push_back("CountdownStarted"); }
    void OnRaceBegin() override { calls.push_back("Begin"); }
    void OnRaceStep() override { calls.push_back("Step"); }
    void OnRaceFrame() override { calls.push_back("Frame"); }
    void OnRaceFinished() override { calls.push_back("Finished"); }
    void OnRaceRestart() override { calls.push_back("Restart"); }
    void OnRacePaused() override { calls.push_back("Paused"); }
    void OnRaceResumed() override { calls.push_back("Resumed"); }
    void OnRaceDestroyed() override { calls.push_back("Destroyed"); }
    std::vector<std::string> calls;
};

// The offline race, counting the slots it steps.
class TestRace : public CRace {
public:
    void StepVehicle(int index) override
    {
        ++steppedVehicles;
        CRace::StepVehicle(index);
    }
    int steppedVehicles = 0;
};

// Settings with n participants (flags per participant, human first by default).
inline void FillSettings(CAbsRaceSettings& settings, int n, uint8_t firstFlags = CVehicleCfg::kFlagHuman)
{
    for (int i = 0; i < n; ++i) settings.AddParticipant()->Flags = i == 0 ? firstFlags : 0;
    settings.NumVehicles = n;
}

} // namespace RaceTest
