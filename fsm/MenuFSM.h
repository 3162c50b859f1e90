// One running menu flow: its named states, one of them current, the labels pages and
// states fire at it, each state's conditional transitions, the back history "BACK" walks,
// a dialog state shown on top, the idle state through which the flow leaves or parks, the
// boolean parameters conditions test, and the publisher that tells observers (the layer
// manager, the hosting game-flow state) of every change. Main thread only.
#pragma once
#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "fsm/DefaultState.h"
#include "fsm/FSMParameterList.h"
#include "fsm/FSMTransitionHandler.h"
#include "fsm/MenuFSMEventsObserver.h"
#include "game/flow/machine/FSMLabelHandler.h"
#include "libs/genericlib/DataPackageClass.h"
#include "libs/genericlib/Publisher.h"

class CMacroController;

class MenuFSM : public IFSMTransitionHandler, public IFSMLabelHandler, public IFSMParameterHandler {
public:
    using PropertyRoot = MenuFSM;
    static constexpr const ZUN::TypeDescriptor& kType = kMenuFSMTypeDescriptor;

    static constexpr const char* kIdleLabel = "@@IDLE@@";
    static constexpr const char* kBlankLabel = "@@BLANK@@";
    static constexpr const char* kIdleStateName = "__Idle__";
    static constexpr const char* kBlankStateName = "__Blank__";
    static constexpr const char* kUnknown = "__UNKNOWN__";

    // The built-in state the flow parks in when it leaves ("__Idle__": it passes the exit on
    // to the host) or clears the screen in ("__Blank__": every layer closed first).
    class IdleState : public DefaultState {
    public:
        static constexpr const ZUN::TypeDescriptor& kType = kIdleStateTypeDescriptor;
        IdleState(IFSMTransitionHandler* handler, const char* name, bool closeAllLayers);
        const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }
        void SetEvent(std::string_view event) { m_event = event; }
        const FSMLabel& GetEvent() const { return m_event; }
        bool ClosesAllLayers() const { return m_uiCloseAllLayers != 0; }

    protected:
        void OnEnter() override;
        void OnUpdate() override;

    private:
        void PassEventOn();
        FSMLabel m_event;
        uint32_t m_uiCloseAllLayers;
    };

    // A named global jump of the flow file ("Label"): fired through the label sink, it
    // leads to its state from wherever the flow is.
    struct GlobalLabel {
        FSMLabel name;
        FSMLabel target;
    };

    // A state and its two packages, made when the state is added.
    struct StateRecord {
        State* state = nullptr;
        ZUN::Metadata::DataPackageClass* internalPackage = nullptr;
        ZUN::Metadata::DataPackageClass* inputPackage = nullptr;
    };

    MenuFSM(const char* name, CMacroController* owner);
    ~MenuFSM() override;
    MenuFSM(const MenuFSM&) = delete;
    MenuFSM& operator=(const MenuFSM&) = delete;

    // Processes the label through the global transition behaviour: 0 refused or ignored,
    // 1 taken.
    int32_t FireLabel(const char* label) override;
    void ExitDialogState(const char* label) override;
    virtual const ZUN::TypeDescriptor* GetTypeDescriptor() const { return &kType; }
    // Enters the entry point, or `name` when it is one of the alternative entry points.
    virtual void Start(const char* name);
    virtual void Update(float dt);
    virtual void SetOwner(CMacroController* owner);

    // The label sink of the flow's macro controller: a global jump.
    void FireLabel(const FSMLabel& label) override { HandleLabel(label.c_str()); }
    void HandleLabel(const char* label);
    void SetParameter(std::string_view name, bool value) override;
    bool GetParameter(std::string_view name, bool& o_value) const override;
    FSMParameterList* GetParameterList() override { return &m_parameters; }

    // Takes the state (owned from here on, also when refused). False for null, for a name
    // the machine already has, or when its packages cannot be made.
    bool AddState(State* state);
    void AddLabel(const GlobalLabel& label);
    // The host's handler, which receives the flow's exits from "__Idle__".
    void SetTransitionHandler(IFSMTransitionHandler* handler);
    // Leaves "__Idle__" through the history when the flow is parked there.
    void RequestBack();
    // State names compare exactly.
    State* FindState(std::string_view name) const;
    const StateRecord* FindRecord(std::string_view name) const;

    int32_t ProcessLabel(const char* label);
    void DoTransition(const char* label);

    // Descriptor properties.
    void SetEntryPoint(const char* name) { m_entryPoint = std::string_view(name ? name : ""); }
    void AddAltEntryPoint(const char* name);
    void AddExitTransition(const char* name);

    const char* GetName() const { return m_name.c_str(); }
    const ZUN::CObjectId& GetNameId() const { return m_nameId; }
    const FSMLabel& GetEntryPoint() const { return m_entryPoint; }
    State* GetCurrentState() const { return m_pCurrent; }
    State* GetDialogState() const { return m_pDialog; }
    State* GetPendingState() const { return m_pPending; }
    IdleState* GetIdleState() const { return m_pIdle; }
    IdleState* GetBlankState() const { return m_pBlank; }
    CMacroController* GetOwner() const { return m_pOwner; }
    IFSMTransitionHandler* GetHostHandler() const { return m_pHostHandler; }
    // Most recent first.
    const std::deque<State*>& GetHistory() const { return m_history; }
    size_t GetStateCount() const { return m_states.size(); }
    size_t GetLabelCount() const { return m_labels.size(); }
    // The global jump of that name (names compare exactly); null when the flow has none.
    const GlobalLabel* FindLabel(std::string_view name) const;
    // Every state, the built-in two as well, in the order of their names.
    template <class Visit>
    void ForEachState(Visit&& visit) const
    {
        for (const auto& [name, record] : m_states) visit(*record.state);
    }
    // The events the flow leaves with to its host, in the file's order.
    const std::vector<FSMLabel>& GetExitTransitions() const { return m_exits; }
    PublisherHelper<MenuFSMEventsObserver>& GetPublisher() { return m_publisher; }

    // The UI player's input is locked while a transition runs; the layer manager unlocks it
    // once the next pages show. Counted until the player takes the call.
    static uint32_t GetInputLockCount();

private:
    enum class Outcome { kNone, kAction, kTarget };
    struct Evaluation {
        Outcome outcome = Outcome::kNone;
        FSMLabel target;
    };

    Evaluation EvaluateTransition(State* state, std::string_view label);
    // The rest of a transition once the current state's table has answered.
    void Proceed(const Evaluation& evaluation, std::string_view label);
    void StartTransition(State* target);
    void GoBack();
    void ChangeState(State* state);
    bool PushHistory(State* state);
    void CloseDialog();
    void HandOverInputPackage(State* target);
    void ResetInternalPackage(State* state);
    void BindPackages(State* previous, State* next);
    bool IsExit(std::string_view name) const;
    bool InHistory(std::string_view name) const;
    const FSMTagArray& TagsOf(const State* state) const;

    std::map<std::string, StateRecord, std::less<>> m_states;
    std::map<std::string, GlobalLabel, std::less<>> m_labels;
    std::deque<State*> m_history;
    FSMLabel m_name;
    ZUN::CObjectId m_nameId;
    FSMLabel m_entryPoint;
    std::vector<FSMLabel> m_altEntryPoints;
    State* m_pCurrent = nullptr;
    State* m_pDialog = nullptr;
    State* m_pPending = nullptr;
    IdleState* m_pIdle = nullptr;
    IdleState* m_pBlank = nullptr;
    bool m_bTransitionStarted = false;
    bool m_bBackStarted = false;
    bool m_bExitStarted = false;
    std::vector<FSMLabel> m_exits;
    FSMParameterList m_parameters;
    CMacroController* m_pOwner;
    IFSMTransitionHandler* m_pHostHandler = nullptr;
    PublisherHelper<MenuFSMEventsObserver> m_publisher;
};
