// A state of the game director's hierarchical machine: its sub-states, its transition
// table, the package of values it hands to the state it leads to, and the hooks the
// director's states override (enter, exit, per-frame update).
#pragma once
#include <cstdint>

#include "game/flow/machine/FSMStateList.h"
#include "game/flow/machine/FSMTransition.h"
#include "libs/genericlib/DataPackageClass.h"

class CFSMMachine;

// A value bound to one phase of a state (0 before enter, 1 after enter, 2 before exit,
// 3 after exit), offered to the machine's property handlers at that phase.
struct FSMPropertyBinding {
    int32_t phase = 0;
    IObject* pValue = nullptr;
    FSMPropertyBinding* pNext = nullptr;
};

class CFSMState : public CFSMStateList {
public:
    CFSMState();
    // Gives the transition table back to the pool and releases the property values.
    ~CFSMState() override;

    // Appends a sub-state, attaches it to this state's machine and becomes its parent.
    bool AddState(CFSMState* child) override;
    virtual const char* GetName() const { return ""; }
    // Called on the state where a transition was found, before anything is exited.
    virtual void OnTransition(const char* eventName, bool flag, CFSMState* target) {}
    virtual void OnEnter(const char* label, ZUN::Metadata::DataPackageClass* package) {}
    virtual void OnExit() {}
    // Called at the start of the tick after the one that exited the state.
    virtual void OnExitDone() {}
    virtual void Update(float dt) {}
    // Asks the enclosing states; null at the top.
    virtual CFSMState* ResolveTarget(const char* key);

    // Appends a transition (when `replace` is set, after removing every transition with
    // exactly this event name, letter case included). Null (reported) for a null or
    // over-long event name or when the transition pool is full. An empty name takes any
    // event. The texts are copied; a label is cut to 31 characters.
    FSMTransition* AddTransition(const char* eventName, FSMGuardFn guard, CFSMState* target,
                                 const char* label = nullptr, bool replace = false, bool noHistory = false);
    FSMTransition* AddTransitionEx(const char* eventName, FSMExtendedGuardFn guard, CFSMState* target,
                                   uint32_t userData, const char* label = nullptr, bool replace = false,
                                   bool noHistory = false);

    // Attaches this state and its whole subtree to the machine. A state already held by
    // another machine stays where it is (reported).
    bool SetMachine(CFSMMachine* machine);
    void SetNameId(const char* name);
    // Remembers where this state was entered from, unless that is one of its own
    // sub-states; null clears it.
    void SetReturnState(CFSMState* state);
    // The target lies in this state's subtree, or floats (a global state hangs itself
    // under whatever it is entered from).
    bool TransitionStaysInside(const FSMTransition* transition) const;

    // The first transition of the table for the event whose guard passes, or null; no
    // side effects.
    const FSMTransition* FindTransition(const char* eventName);
    // Looks the event up as a firing transition does: copies the label, hands over the
    // package, hangs a floating target under this state, records the return state, tells
    // OnTransition, and returns where to go. A transition without a target leads back
    // to the return state; without one it counts as unmatched (null).
    CFSMState* PrepareTransition(const char* eventName, ZUN::TFixedStringA<32>& labelOut,
                                 ZUN::Metadata::DataPackageClass*& packageOut);

    // The nearest state that is, or encloses, both; null when they share none.
    static CFSMState* CommonAncestor(CFSMState* a, CFSMState* b);
    // True when `ancestor` is this state or encloses it.
    bool IsWithin(const CFSMState* ancestor) const;

    CFSMMachine* GetMachine() const { return m_pMachine; }
    CFSMState* GetParent() const { return m_pParent; }
    void SetParent(CFSMState* parent) { m_pParent = parent; }
    bool IsFloating() const { return m_bFloating; }
    void SetFloating(bool floating) { m_bFloating = floating; }
    CFSMState* GetReturnState() const { return m_pReturnState; }
    uint32_t GetNameId() const { return m_id; }
    size_t GetTransitionCount() const { return m_pTransitions ? m_pTransitions->count : 0; }
    ZUN::Metadata::DataPackageClass& GetInformationPackage() { return m_informationPackage; }

    // Binds a value to a phase; the state releases it when destroyed.
    bool AddPropertyBinding(int32_t phase, IObject* value);
    const FSMPropertyBinding* GetPropertyBindings() const { return m_pProperties; }

    // Deepest chain of enclosing states walked before a loop is assumed.
    static constexpr int kMaxDepth = 256;

private:
    FSMTransition* AppendTransition(const FSMTransition& row, bool replace, const char* where);

    ZUN::Metadata::DataPackageClass m_informationPackage;
    CFSMMachine* m_pMachine = nullptr;
    CFSMState* m_pParent = nullptr;
    bool m_bFloating = false;
    FSMTransitionPool::List* m_pTransitions = nullptr;
    FSMPropertyBinding* m_pProperties = nullptr;
    CFSMState* m_pReturnState = nullptr;
    uint32_t m_id = 0;
};
