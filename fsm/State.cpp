/*
 * Moves a state through its phases and stores what the flow file declares for it. BeginEnter marks
 * the state as staying, sets the first phase and calls Enter at once. After that each Tick calls
 * the one operation that fits the stored phase, and those operations, written in subclasses, call
 * SetPhase to move on. Until the phase changes, Tick repeats the same operation.
 */
#include "fsm/State.h"

#include "fsm/StateDataPackageHandler.h"
#include "fsm/ZFSMMenuTransitionBehaviour.h"

State::State(IFSMTransitionHandler* handler, const char* name, CMacroController* owner)
    : m_name(name ? name : ""), m_pHandler(handler), m_pOwner(owner)
{
}

void State::SetMenuContext(MenuFSM* machine)
{
    if (machine) m_pMenuContext = &CXR_ZFSMMenuTransitionBehaviour::GetGlobal();
}

void State::Tick()
{
    // In SavedState the phases run 1 and 3 within BeginEnter, then 7, and 4, 6, 0 once the stay is
    // cleared, one step a tick.
    switch (m_iPhase) {
    case kPhaseEntering: Enter(); break;
    case kPhaseEntered: FinishEnter(); break;
    case kPhaseLeaveRequested: Exit(); break;
    case kPhaseLeaving: FinishExit(); break;
    case kPhaseRunning: Update(); break;
    default: break;
    }
}

void State::SetPhase(int32_t phase)
{
    StateDataPackageHandler* handler = HasPackageHandler() ? GetPackageHandler() : nullptr;
    switch (phase) {
    case kPhaseEntering:
        if (handler) handler->PrepareReading();
        break;
    case kPhaseEntered:
        if (m_pPublisher)
            m_pPublisher->ForEachSubscriber([&](MenuFSMEventsObserver* o) { o->OnStateEntered(GetName(), m_tags); });
        break;
    case kPhaseLeaveRequested:
        if (handler) handler->BuildPackages();
        break;
    case kPhaseLeaving:
        if (m_pPublisher)
            m_pPublisher->ForEachSubscriber([&](MenuFSMEventsObserver* o) { o->OnStateExiting(GetName(), m_tags); });
        break;
    default: break;
    }
    // Stored last, so the observers told above still read the previous phase from GetPhase.
    m_iPhase = phase;
}

void State::BeginEnter()
{
    m_uiStay = 1;
    SetPhase(kPhaseEntering);
    Enter();
}

void State::SetExitLabel(const char* label)
{
    // Stored before the hook runs, so OnExitLabel can read the new label.
    m_exitLabel = std::string_view(label ? label : "");
    OnExitLabel();
}

void State::AddTransition(const PropertyStringList64& fields)
{
    if (fields.Count() < 2) return;
    Transition t;
    t.label = fields[0].view();
    if (fields.Count() == 2) {
        t.target = fields[1].view();
    } else if (fields.Count() == 3) {
        std::string_view condition = fields[1].view();
        // Fields NEXT, !Ready and Lobby give label NEXT, negated condition Ready and target Lobby.
        if (!condition.empty() && condition.front() == '!') {
            t.negated = true;
            condition.remove_prefix(1);
        }
        t.condition = condition;
        t.target = fields[2].view();
    }
    // Four fields or more keep the label alone: the entry leads nowhere.
    m_transitions.push_back(t);
}

void State::SetNoBackHistory(bool value)
{
    // False clears nothing: once set, here or by SetBackHistory, the flag stays.
    if (value) m_uiFlags |= kNoBackHistory;
}

void State::SetBackHistory(const PropertyStringList32& names)
{
    // "USE_DEFAULT" gives an empty list, which changes nothing.
    if (names.Empty()) return;
    m_backHistory.clear();
    for (const auto& name : names) m_backHistory.emplace_back(name.view());
    m_uiFlags |= kNoBackHistory | kSetBackHistory;
}

void State::AddTag(const ZUN::CObjectId& tag) { m_tags.PushBack(tag); }

void State::AddAction(const char* name) { m_actions.emplace_back(std::string_view(name ? name : "")); }

bool State::HasAction(std::string_view name) const
{
    for (const FSMLabel& a : m_actions)
        if (a.view() == name) return true;
    return false;
}
