// A state of the game director that hosts one menu flow: it owns the macro controller of its
// phase and the running flow, turns the flow's exits into the director's events (through
// its event filter), and hands the controller the flow's label target and parameters.
#pragma once
#include <string>

#include "fsm/FSMMenuStateEventsObserver.h"
#include "fsm/FSMTransitionHandler.h"
#include "fsm/MenuFSMEventsObserver.h"
#include "game/flow/machine/FSMState.h"
#include "game/flow/machine/MacroController.h"
#include "libs/genericlib/Publisher.h"

class MenuFSM;

class FSMMenuState : public CFSMState, public IFSMTransitionHandler, public MenuFSMEventsObserver {
public:
    FSMMenuState() = default;
    // Deletes the flow and the macro controller.
    ~FSMMenuState() override;

    void SetFlowName(const char* name) { m_flowName = name ? name : ""; }
    const std::string& GetFlowName() const { return m_flowName; }
    void SetMacroController(CMacroController* controller) { m_pController = controller; }
    CMacroController* GetMacroController() const { return m_pController; }
    MenuFSM* GetFlow() const { return m_pFlow; }

    // Builds and starts the flow of the flow name; the state goes on without one when no
    // flow file describes it.
    void CreateFlow();
    // The flow shown again and sent back through its history from where it parked.
    void ResumeFlow();
    // Makes the flow the one the menus show (the layer manager's current flow).
    void MakeFlowCurrent();
    // The state the flow starts in when it is next built (empty: its entry point); cleared
    // at every exit.
    void SetStartState(const char* name) { m_startState = std::string_view(name ? name : ""); }
    // Empties the phase's data package and has the flow rebuilt: released at the next exit.
    void ResetDataPackage();
    void DestroyMacroController();
    // Gives the controller the flow's label target and parameters (null without a flow).
    void ConnectFlow();

    void OnEnter(const char* label, ZUN::Metadata::DataPackageClass* package) override;
    void OnExit() override;
    void Update(float dt) override;
    // The flow ended with `event`: the filter turns it into the director's event.
    virtual bool OnEvent(const FSMLabel& event, FSMLabel& o_label);
    void OnFlowExit(const char* event);
    // The flow's "__Idle__" passes its exits here.
    int32_t FireLabel(const char* event) override
    {
        OnFlowExit(event);
        return 1;
    }
    void ExitDialogState(const char* label) override {}
    bool IsRebuildPending() const { return m_bRebuild; }

    // Where the flow's notices go on to, with the flow's name in front (the director's
    // publisher); null: nowhere.
    void SetStateEventPublisher(PublisherHelper<FSMMenuStateEventsObserver>* publisher) { m_pStateEvents = publisher; }
    PublisherHelper<FSMMenuStateEventsObserver>* GetStateEventPublisher() const { return m_pStateEvents; }
    void OnStateChanged(const char* from, const char* to, const FSMTagArray& fromTags,
                        const FSMTagArray& toTags) override;
    void OnStateEntered(const char* state, const FSMTagArray& tags) override;
    void OnStateReturned(const char* from, const char* to, const FSMTagArray& toTags,
                         const FSMTagArray& fromTags) override;
    void OnTransitionStarted(const char* current, const char* target, const FSMTagArray& currentTags,
                             const FSMTagArray& targetTags) override;
    void OnStateExiting(const char* state, const FSMTagArray& tags) override;
    void OnBackStarted(const char* current, const char* target, const FSMTagArray& currentTags,
                       const FSMTagArray& targetTags) override;
    // The parameter of the last entry (empty for none) and how many entries there were.
    const FSMLabel& GetLastEntryLabel() const { return m_lastEntry; }
    uint32_t GetEntryCount() const { return m_entries; }

private:
    void DestroyFlow();

    CMacroController* m_pController = nullptr;
    MenuFSM* m_pFlow = nullptr;
    PublisherHelper<FSMMenuStateEventsObserver>* m_pStateEvents = nullptr;
    SubscriberHelper<MenuFSMEventsObserver> m_flowSubscription{this};
    std::string m_flowName;
    FSMLabel m_startState;
    FSMLabel m_lastEntry;
    uint32_t m_entries = 0;
    bool m_bRebuild = false;
};
