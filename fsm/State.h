// A state of a menu flow: named, owned by one machine, entered and left through numbered
// phases so that a page can take several frames to appear and to go. It holds the
// transitions the flow file declares, its back-history rule and its tags.
#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

#include "fsm/FSMTransitionHandler.h"
#include "fsm/MenuFSMEventsObserver.h"
#include "fsm/MenuFlowTypes.h"
#include "game/flow/machine/FSMLabelHandler.h"
#include "libs/genericlib/PropertyValueList.h"
#include "libs/genericlib/Publisher.h"

class CMacroController;
class MenuFSM;
class StateDataPackageHandler;
class CXR_ZFSMMenuTransitionBehaviour;

class State {
public:
    // The property register reaches every state's setters through this class.
    using PropertyRoot = State;
    static constexpr const ZUN::TypeDescriptor& kType = kStateTypeDescriptor;

    enum Flags : uint32_t {
        kViewState = 0x2,
        kDialogState = 0x4,     // entered on top of the current state
        kNoBackHistory = 0x8,   // never recorded in the back history
        kSetBackHistory = 0x10, // replaces the history on entry (set with kNoBackHistory)
    };
    // 2 and 5 are never used.
    enum Phase : int32_t {
        kPhaseIdle = 0,
        kPhaseEntering = 1,
        kPhaseEntered = 3,
        kPhaseLeaveRequested = 4,
        kPhaseLeaving = 6,
        kPhaseRunning = 7,
    };

    struct Transition {
        FSMLabel label;
        FSMLabel condition; // a parameter of the machine; empty: none
        bool negated = false;
        FSMLabel target; // a state, an exit of the machine or an action of the state
    };
    using BackHistoryName = ZUN::TFixedStringA<32>;

    State(IFSMTransitionHandler* handler, const char* name, CMacroController* owner);
    virtual const ZUN::TypeDescriptor* GetTypeDescriptor() const { return &kType; }
    virtual ~State() = default;
    State(const State&) = delete;
    State& operator=(const State&) = delete;

    // A transition target naming one of the state's actions is performed here instead of
    // changing state.
    virtual void OnAction(const char* action) {}
    virtual void SetOwner(CMacroController* owner) { m_pOwner = owner; }
    virtual void SetMenuContext(MenuFSM* machine);
    virtual bool HasPackageHandler() const { return false; }
    virtual StateDataPackageHandler* GetPackageHandler() { return nullptr; }
    virtual void Enter() = 0;
    virtual void FinishEnter() = 0;
    virtual void Exit() = 0;
    virtual void FinishExit() = 0;
    virtual void Update() = 0;
    // The machine enters another state after this one.
    virtual void OnLeave() {}
    virtual void OnExitLabel() {}
    // Whether the player's input reaches the game while the state runs; a state busy with
    // work of its own and no page for the player (a save or a load) answers false.
    virtual bool TakesInput() const { return true; }

    // One frame: the operation of the current phase.
    void Tick();
    // The phase's side effects (packages read at 1 and built at 4, observers told at 3 and
    // 6), then the phase stored.
    void SetPhase(int32_t phase);
    // Stay, phase 1, Enter at once.
    void BeginEnter();
    void SetExitLabel(const char* label);

    // Descriptor properties.
    void AddTransition(const PropertyStringList64& fields);
    void SetNoBackHistory(bool value);
    void SetBackHistory(const PropertyStringList32& names);
    void AddTag(const ZUN::CObjectId& tag);
    // View states fill their actions from "Action"; any state may have them.
    void AddAction(const char* name);

    const char* GetName() const { return m_name.c_str(); }
    const FSMLabel& GetExitLabel() const { return m_exitLabel; }
    IFSMTransitionHandler* GetTransitionHandler() const { return m_pHandler; }
    void SetTransitionHandler(IFSMTransitionHandler* handler) { m_pHandler = handler; }
    CMacroController* GetOwner() const { return m_pOwner; }
    bool IsStaying() const { return m_uiStay != 0; }
    void SetStay(bool stay) { m_uiStay = stay ? 1 : 0; }
    uint32_t GetFlags() const { return m_uiFlags; }
    bool HasFlag(uint32_t flag) const { return (m_uiFlags & flag) != 0; }
    const std::vector<Transition>& GetTransitions() const { return m_transitions; }
    const std::vector<BackHistoryName>& GetBackHistory() const { return m_backHistory; }
    bool HasAction(std::string_view name) const;
    const FSMTagArray& GetTags() const { return m_tags; }
    int32_t GetPhase() const { return m_iPhase; }
    CXR_ZFSMMenuTransitionBehaviour* GetMenuContext() const { return m_pMenuContext; }
    void SetPublisher(PublisherHelper<MenuFSMEventsObserver>* publisher) { m_pPublisher = publisher; }

protected:
    void SetFlag(uint32_t flag) { m_uiFlags |= flag; }

private:
    FSMLabel m_name;
    FSMLabel m_exitLabel;
    IFSMTransitionHandler* m_pHandler;
    CMacroController* m_pOwner;
    uint32_t m_uiStay = 0;
    uint32_t m_uiFlags = 0;
    std::vector<Transition> m_transitions;
    std::vector<BackHistoryName> m_backHistory;
    std::vector<FSMLabel> m_actions;
    FSMTagArray m_tags;
    int32_t m_iPhase = kPhaseIdle;
    CXR_ZFSMMenuTransitionBehaviour* m_pMenuContext = nullptr;
    PublisherHelper<MenuFSMEventsObserver>* m_pPublisher = nullptr;
};
