// The hierarchical state machine the game director runs on: top-level states, global
// states reached from anywhere through the root state's transitions, and up to five event
// cursors ticked in order each frame. Main thread only: nothing here takes a lock.
#pragma once
#include <cstdint>

#include "game/flow/machine/FSMPropertyMng.h"
#include "game/flow/machine/FSMState.h"
#include "game/flow/machine/FSMTag.h"

class CFSMMachine : public CFSMStateList {
public:
    static constexpr int32_t kMaxTags = 5;

    CFSMMachine();
    // Takes the root state off the list; the owner destroys the states it made.
    ~CFSMMachine() override;

    int InvokeCommand(const char* name, int32_t parameterCount, CommandParameter* first) override;
    void OnNotify(IObject* source, int32_t event, uintptr_t argument) override {}

    // Appends a top-level state and attaches its subtree. False (reported) for a state of
    // another machine or one that already has a parent.
    bool AddState(CFSMState* state) override;
    virtual void Init();
    // Enters the initial state again from nothing on cursor 0; states that were active
    // are not exited.
    virtual void Reset();

    // The owner marks the state floating first.
    bool AddGlobalState(CFSMState* state);
    // Adds the transition to the root state when the target is one of the global states;
    // null otherwise.
    FSMTransition* AddGlobalTransition(const char* eventName, FSMGuardFn guard, CFSMState* target,
                                       const char* label = nullptr, bool replace = false, bool noHistory = false);

    // Hands the event to a cursor; false (reported) for a cursor index of 5 or more or
    // past the active count, and false when the cursor refuses it.
    bool SetEvent(const char* name, int32_t priority, int32_t tagIndex = 0);
    // Ticks each active cursor in order; true when any changed something. The owner calls
    // it until it answers false, once per frame.
    bool Update(float dt);
    CFSMState* GetCurrentState(int32_t tagIndex = 0) const;
    // The transition the event would fire from cursor 0's current state, else from the
    // root state; null when none. No side effects.
    const FSMTransition* FindTransition(const char* eventName);
    // The look-up a firing cursor makes (see CFSMState::PrepareTransition); the root's
    // transitions hang the root under cursor 0's current state.
    CFSMState* FindTransitionPrepared(const char* eventName, ZUN::TFixedStringA<32>& labelOut,
                                      ZUN::Metadata::DataPackageClass*& packageOut);

    void SetInitialState(CFSMState* state) { m_pInitialState = state; }
    CFSMState* GetInitialState() const { return m_pInitialState; }
    CFSMState& GetRootState() { return m_rootState; }
    const CFSMStateList& GetGlobalStates() const { return m_globalStates; }
    CXR_FSMPropertyMng& GetPropertyManager() { return m_propertyMng; }
    const CXR_FSMTag& GetTag(int32_t index) const { return m_tags[index]; }
    int32_t GetActiveTagCount() const { return m_activeTags; }
    int32_t GetTickingTag() const { return m_tickingTag; }

private:
    bool CheckTagIndex(int32_t tagIndex, const char* where) const;

    CXR_FSMPropertyMng m_propertyMng;
    CXR_FSMTag m_tags[kMaxTags];
    int32_t m_tickingTag = -1;
    int32_t m_activeTags = 1;
    CFSMState* m_pInitialState = nullptr;
    CFSMStateList m_globalStates;
    CFSMState m_rootState;
};
