// The state machine that runs a race's flow (count-down, racing, finished), as the race
// drives it. The race core does not know the flow's states: the race flow library installs
// the builder that makes a flow for a game mode, and the race owns what it gets.
#pragma once
#include <cstdint>

#include "libs/genericlib/ObjectId.h"

class CAbsRace;
class AbsSemaphoreRaceState;

// What the flow's elements receive once per fixed step, before physics.
struct RaceStepContext {
    // The physics sub-step in seconds (the reciprocal of the physics updater's frequency).
    float fPhysicsSubStep = 0.0f;
    CAbsRace* pRace = nullptr;
};

class RaceFlow {
public:
    // A new flow for the game mode, built and its global elements entered; null when the
    // mode has no flow.
    using Builder = RaceFlow* (*)(CAbsRace& race, const ZUN::CObjectId& mode);

    virtual ~RaceFlow() = default;

    // (Re)starts at the initial state; a flow already in it keeps its progress.
    virtual void Restart() = 0;
    // Changes to the first state with that id; nothing when none has it.
    virtual void ChangeStateById(const ZUN::CObjectId& id) = 0;
    // Changes to the first state of that type; nothing when none has it (a flow without
    // typed states has none).
    virtual void ChangeStateByType(int type) {}
    // The current state's type, 0 without a current state.
    virtual int GetCurrentStateType() const = 0;
    // The count-down state, null when the flow has none.
    virtual AbsSemaphoreRaceState* GetSemaphoreState() const = 0;
    // The current state's id as its 64-bit value (0 without a current state), and a change
    // to the state of that id that tells nobody: what a replay keeps of the flow.
    // False, with nothing changed, when no state has the id.
    virtual uint64_t GetCurrentStateId() const { return 0; }
    virtual bool RestoreStateById(uint64_t id) { return id == 0; }
    // The count-down's moment (remaining time of its step, step index, trackside clock in
    // seconds of the day); false when the flow has no count-down under way.
    virtual bool GetCountdownMoment(float& remaining, int& step, uint32_t& clockSeconds) const { return false; }
    // Puts the count-down back at a moment GetCountdownMoment gave; false, with nothing
    // changed, for a step the count-down does not have.
    virtual bool RestoreCountdownMoment(float remaining, int step, uint32_t clockSeconds) { return false; }
    virtual void PrePhysicsUpdate(const RaceStepContext& context) = 0;
    virtual void Update(float dt) = 0;
    // Leaves everything and destroys the states and elements.
    virtual void Shutdown(CAbsRace* race) = 0;

    static void SetBuilder(Builder builder);
    static Builder GetBuilder();
};
