// Test containers: a composite that runs its children in order (one history slot each) and
// a leaf race, both registered with the event factory under test class ids, logging the
// hooks they run.
#pragma once
#include <string>
#include <vector>

#include "game/gamedata/containers/EventContainer.h"
#include "game/gamedata/containers/EventFactory.h"
#include "game/gamedata/containers/RaceEventContainer.h"
#include "libs/genericlib/Memory.h"

namespace containerstest {

// Each descriptor points at the descriptor of the class its container derives from. The id taken
// from it keys both the composite's history rows and the factory registration below, so the same
// constant has to serve in all of these places.
inline constexpr ZUN::TypeDescriptor kTestCompositeType{"TestCompositeContainer", &GameData::kEventContainerType};
inline constexpr ZUN::TypeDescriptor kTestLeafType{"TestLeafContainer", &GameData::kRaceEventContainerType};

// A static inside an inline function gives every source file that includes this header the same
// vector. Nothing in this header empties it, so entries stay from one test to the next unless a
// test clears it.
inline std::vector<std::string>& HookLog()
{
    static std::vector<std::string> log;
    return log;
}

// Logs its name when a race reaches it.
class MarkerBehaviour : public GameData::DefaultRaceEventBehaviour {
public:
    // Only the pointer is kept, so the name must outlive the behaviour; the string literals used
    // below do.
    explicit MarkerBehaviour(const char* name) : m_name(name) {}
    void OnRaceEnd(GameData::RaceEvent&) override { HookLog().push_back(std::string(m_name) + ".OnRaceEnd"); }
    const char* m_name;
};

// Runs `ChildCount` children of the child class, one after the other.
class TestComposite : public GameData::EventContainer {
public:
    // Upper bound for ChildCount: both history rows are made with this many slots, and OnBegin
    // fills slots 0 to ChildCount - 1.
    static constexpr int32_t kSlots = 3;
    TestComposite() : EventContainer(kSlots)
    {
        // Both child types get a row, so ChildType may name the leaf or the composite itself,
        // which lets a test nest composites.
        m_History.AddSingleStageRow(kTestLeafType.GetId(), kSlots);
        m_History.AddRallyRow(kTestCompositeType.GetId(), kSlots);
    }
    const ZUN::TypeDescriptor& GetTypeDescriptor() const override { return kTestCompositeType; }
    GameData::RaceEventBehaviour* GetRaceBehaviour() override { return &m_Behaviour; }
    bool ResetRaceSetup() override { return true; }
    // ChildCount and ChildType are read here, so a test has to set them before the composite
    // begins.
    void OnBegin() override
    {
        Log("OnBegin");
        for (int32_t i = 0; i < ChildCount; ++i) SetEvent(i, *ChildType);
        m_iNextEvent = 0;
    }
    void OnMainEntered() override { Log("OnMainEntered"); }
    void OnEventStarted() override { Log("OnEventStarted"); }
    // With ChildCount 3, the end of child 0 selects 1, the end of 1 selects 2, and the end of 2
    // selects -1, meaning no child is left.
    void OnEventEnded() override
    {
        Log("OnEventEnded");
        m_iNextEvent = m_iCurrentEvent + 1 < ChildCount ? m_iCurrentEvent + 1 : -1;
    }
    void OnEnd() override { Log("OnEnd"); }
    // Uses the same bound as OnEventEnded, so it is true exactly when that hook would select -1;
    // with ChildCount 1, child 0 is already the last.
    bool IsLastEvent() override { return m_iCurrentEvent + 1 >= ChildCount; }
    // Puts the test settings back to one leaf child before the base resets, so a test's own
    // ChildCount and ChildType must be set after Reset, not before.
    bool Reset() override
    {
        ChildCount = 1;
        ChildType = &kTestLeafType;
        return EventContainer::Reset();
    }
    void Log(const char* hook) { HookLog().push_back(std::string("Composite.") + hook); }

    int32_t ChildCount = 1;
    const ZUN::TypeDescriptor* ChildType = &kTestLeafType;
    MarkerBehaviour m_Behaviour{"Composite"};
};

class TestLeaf : public GameData::RaceEventContainer {
public:
    const ZUN::TypeDescriptor& GetTypeDescriptor() const override { return kTestLeafType; }
    bool ResetRaceSetup() override { return true; }
    GameData::RaceEventBehaviour* GetRaceBehaviour() override { return &m_Behaviour; }
    // Logs first and then runs the base hook, unlike the other overrides here, which replace the
    // base hook and only log or set their own state.
    void OnBegin() override
    {
        HookLog().push_back("Leaf.OnBegin");
        RaceEventContainer::OnBegin();
    }
    void OnMainEntered() override { HookLog().push_back("Leaf.OnMainEntered"); }
    void OnEnd() override { HookLog().push_back("Leaf.OnEnd"); }

    MarkerBehaviour m_Behaviour{"Leaf"};
};

// Registers the two test classes with the factory.
inline void RegisterTestContainers()
{
    auto* registry = GameData::EventContainerRegistry::GetInstance();
    // The key is the 64-bit form of the id that the container's GetTypeDescriptor leads to. The
    // creator returns a raw pointer from MemNew, so the object has to be released by whoever asked
    // for it.
    registry->RegisterCreator(kTestCompositeType.GetId().Get64(),
                              []() -> GameData::EventContainer* { return MemNew<TestComposite>(); });
    registry->RegisterCreator(kTestLeafType.GetId().Get64(),
                              []() -> GameData::EventContainer* { return MemNew<TestLeaf>(); });
}

} // namespace containerstest
