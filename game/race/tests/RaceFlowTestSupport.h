// Elements and states that write what happens to them into one shared log, and a race that
// runs a configuration built in code.
#pragma once
#include <string>
#include <vector>

#include "game/race/RaceConfigManager.h"
#include "game/race/RaceSequences.h"
#include "libs/gamelib/AbsRace.h"
#include "libs/genericlib/Metadata.h"

namespace RaceFlowTest {

inline std::vector<std::string>& Log()
{
    static std::vector<std::string> log;
    return log;
}

// Writes "<operation> <name>" for every protocol call; the name is its config's label.
class LoggingElement : public RaceElement {
public:
    struct Config : RaceElement::Config {
        uint64_t GetClassId() const override { return ZUN::Hash64("LoggingElementConfig"); }
        RaceElement* CreateElement() const override { return CreateRaceElement<LoggingElement>(); }
        std::string label;
        ZUN_METADATA_DECLARE(Config);
    };
    void Init(const RaceElement::Config* config, CAbsRace* race) override
    {
        RaceElement::Init(config, race);
        m_label = static_cast<const Config*>(config)->label;
        Log().push_back("Init " + m_label);
    }
    void Shutdown(CAbsRace* race) override
    {
        Log().push_back("Shutdown " + m_label);
        RaceElement::Shutdown(race);
    }
    void Enter(const RaceTransitionContext&) override { Log().push_back("Enter " + m_label); }
    void Exit(const RaceTransitionContext&) override { Log().push_back("Exit " + m_label); }
    void PrePhysicsUpdate(const RaceStepContext&) override { Log().push_back("Step " + m_label); }
    void Update(float) override { Log().push_back("Update " + m_label); }

private:
    std::string m_label;
};

// A state that counts its steps and, when told, asks the race for another state.
class CountingState : public RaceState {
public:
    struct Config : RaceState::Config {
        uint64_t GetClassId() const override { return ZUN::Hash64("CountingStateConfig"); }
        RaceElement* CreateElement() const override { return CreateRaceElement<CountingState>(); }
        ZUN::CObjectId next;
        int stepsBeforeNext = -1;
        ZUN_METADATA_DECLARE(Config);
    };
    void Enter(const RaceTransitionContext& c) override
    {
        steps = 0;
        Log().push_back("Enter state " + std::to_string(GetId().Low()));
        RaceState::Enter(c);
    }
    void Exit(const RaceTransitionContext& c) override
    {
        RaceState::Exit(c);
        Log().push_back("Exit state " + std::to_string(GetId().Low()));
    }
    void PrePhysicsUpdate(const RaceStepContext& c) override
    {
        RaceState::PrePhysicsUpdate(c);
        ++steps;
        auto* own = static_cast<const Config*>(m_pConfig);
        if (steps == own->stepsBeforeNext && m_pRace) m_pRace->ChangeRaceState(own->next);
    }
    int steps = 0;
};

// The race's events, in order.
class EventLog : public IObject {
public:
    void OnNotify(IObject*, int32_t event, uintptr_t data) override { events.emplace_back(event, data); }
    std::vector<uintptr_t> DataOf(int code) const
    {
        std::vector<uintptr_t> out;
        for (auto& e : events)
            if (e.first == code) out.push_back(e.second);
        return out;
    }
    std::vector<std::pair<int, uintptr_t>> events;
};

class FlowRace : public CAbsRace {
public:
    void StepVehicle(int) override {}
    int GetStartClockHour() const override { return startHour; }
    bool CopyHumanRandomSeed(uint32_t& seed) const override
    {
        seed = humanSeed;
        return hasHuman;
    }
    bool IsStartTimeReached() const override { return onlineStart; }
    bool GetSecondsToAgreedStart(float& seconds) const override
    {
        seconds = toAgreedStart;
        return agreedStart;
    }
    bool IsAgreedStartAwaited() const override { return startAwaited; }
    int startHour = 12;
    bool onlineStart = false;
    // An online race's agreed start: whether one is agreed, the seconds to it, whether one
    // is still awaited.
    bool agreedStart = false;
    float toAgreedStart = 0.0f;
    bool startAwaited = false;
    bool hasHuman = true;
    uint32_t humanSeed = 12345;
};

// Records the start lights and clock digits it is given.
class RecordingSequences : public RaceSequences {
public:
    bool StartSequence(uint64_t hash) override
    {
        started.push_back(hash);
        return present;
    }
    void SetVariable(uint64_t hash, int value) override { variables.emplace_back(hash, value); }
    // The last six digit values written, as "hh:mm:ss".
    std::string Clock() const
    {
        if (variables.size() < 6) return "";
        const size_t b = variables.size() - 6;
        char text[16];
        std::snprintf(text, sizeof text, "%d%d:%d%d:%d%d", variables[b].second, variables[b + 1].second,
                      variables[b + 2].second, variables[b + 3].second, variables[b + 4].second,
                      variables[b + 5].second);
        return text;
    }
    bool present = true;
    std::vector<uint64_t> started;
    std::vector<std::pair<uint64_t, int>> variables;
};

} // namespace RaceFlowTest
