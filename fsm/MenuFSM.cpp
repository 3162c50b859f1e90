/*
 * Runs a menu flow in two steps: a fired label is looked up in the current state's transitions and
 * only marks a pending state, and Update enters that state once the current one has reached its
 * idle phase. ProcessLabel takes labels from pages and states, HandleLabel takes global jumps, and
 * both end in Proceed, which chooses between a target, a step back and a jump by name. Start and
 * dialogs skip the wait and call ChangeState directly. The machine owns its states and their
 * packages through m_states; the history and the current, dialog and pending pointers only borrow
 * from it.
 */
#include "fsm/MenuFSM.h"

#include "fsm/FlowLabelLog.h"
#include "fsm/LayerManager.h"
#include "fsm/StateDataPackageHandler.h"
#include "fsm/ZFSMMenuTransitionBehaviour.h"
#include "libs/plixplayer/Player.h"
#include "libs/genericlib/Memory.h"
#include "libs/genericlib/ReportSink.h"
#include "platform/engine/Log.h"

namespace {

const ZUN::LogContext g_menuLog("/FSM/Menu");
uint32_t g_inputLocks = 0;

// The movies' input stops while the flow changes state; the layer manager resumes it once
// the new state stands.
void HoldMovieInput()
{
    // Counted even when there is no player to hold; the count is shared by all machines.
    ++g_inputLocks;
    if (CXR_ZPlayer* player = CXR_ZPlayer::GetInstance()) player->Hold();
}
// Gives TagsOf something to return by reference when there is no state, as on the first
// ChangeState after Start.
const FSMTagArray g_noTags;

bool IsLabel(std::string_view label, const char* name) { return ZUN::EqualsNoCaseAscii(label, name); }

} // namespace

// ---- the idle and blank states ----

MenuFSM::IdleState::IdleState(IFSMTransitionHandler* handler, const char* name, bool closeAllLayers)
    : DefaultState(handler, name, nullptr), m_uiCloseAllLayers(closeAllLayers ? 1 : 0)
{
}

// Copies and clears the event before firing it, so a handler that leads back into this state finds
// nothing to send twice. Without a handler the event stays stored.
void MenuFSM::IdleState::PassEventOn()
{
    IFSMTransitionHandler* handler = GetTransitionHandler();
    if (!handler || m_event.empty()) return;
    const FSMLabel event = m_event;
    m_event = std::string_view();
    handler->FireLabel(event.c_str());
}

// The idle state passes its event on at once. The blank state only asks for the layers to be
// closed here and leaves the event to OnUpdate.
void MenuFSM::IdleState::OnEnter()
{
    if (m_uiCloseAllLayers) {
        if (Layers::LayerManager* layers = Layers::LayerManager::GetInstance()) layers->CloseAllLayers();
        return;
    }
    PassEventOn();
}

// The blank state's event waits until the layer manager reports that it is ready to open again. It
// goes out once, as PassEventOn empties it, while the update request is repeated on each update
// spent waiting.
void MenuFSM::IdleState::OnUpdate()
{
    if (!m_uiCloseAllLayers) return;
    Layers::LayerManager* layers = Layers::LayerManager::GetInstance();
    if (!layers || !layers->IsWaitingToOpen()) return;
    layers->RequestUpdate();
    PassEventOn();
}

// ---- construction ----

MenuFSM::MenuFSM(const char* name, CMacroController* owner)
    : m_name(name ? name : ""), m_nameId(name ? name : ""), m_pOwner(owner)
{
    // Both states start with this machine as their handler. SetTransitionHandler later redirects
    // the idle one to the host, so the blank state's event still comes back to this flow.
    auto* idle = MemNew<IdleState>(this, kIdleStateName, false);
    auto* blank = MemNew<IdleState>(this, kBlankStateName, true);
    // The two built-in states are entered like any other, without the built-in transitions.
    for (IdleState* s : {idle, blank}) {
        // A state that could not be made is skipped and its pointer stays null, which is why
        // m_pIdle is tested before each use.
        if (!s) continue;
        StateRecord record;
        record.state = s;
        record.internalPackage = MemNew<ZUN::Metadata::DataPackageClass>("InternalDataPackage");
        record.inputPackage = MemNew<ZUN::Metadata::DataPackageClass>("InputDataPackage");
        m_states.emplace(s->GetName(), record);
    }
    m_pIdle = idle;
    m_pBlank = blank;
    CXR_ZFSMMenuTransitionBehaviour::GetGlobal().SetMachine(this);
}

// The layer manager and the global behaviour let go of this machine while its states still exist,
// and the borrowed pointers are cleared before the records they point into are deleted.
MenuFSM::~MenuFSM()
{
    if (Layers::LayerManager::HasInstance()) {
        Layers::LayerManager* layers = Layers::LayerManager::GetInstance();
        if (layers->GetMachine() == this) layers->DetachLayerControllers();
        layers->ForgetMachine(this);
    }
    CXR_ZFSMMenuTransitionBehaviour::GetGlobal().ForgetMachine(this);
    m_history.clear();
    m_pCurrent = m_pDialog = m_pPending = nullptr;
    for (auto& [name, record] : m_states) {
        MemDeleteObject(record.internalPackage);
        MemDeleteObject(record.inputPackage);
        MemDeleteObject(record.state);
    }
    m_states.clear();
    m_labels.clear();
    m_publisher.Destroy();
}

bool MenuFSM::AddState(State* state)
{
    if (!state) return false;
    // The built-in states are already in the map, so a state named "__Idle__" or "__Blank__" is
    // refused too. The refused state is deleted here: the caller's pointer is dead after a false
    // return.
    if (m_states.count(std::string_view(state->GetName()))) {
        MemDeleteObject(state);
        return false;
    }
    StateRecord record;
    record.state = state;
    record.internalPackage = MemNew<ZUN::Metadata::DataPackageClass>("InternalDataPackage");
    record.inputPackage = MemNew<ZUN::Metadata::DataPackageClass>("InputDataPackage");
    if (!record.internalPackage || !record.inputPackage) {
        MemDeleteObject(record.internalPackage);
        MemDeleteObject(record.inputPackage);
        MemDeleteObject(state);
        return false;
    }
    m_states.emplace(state->GetName(), record);
    // After the state's own transitions: every state can be parked or blanked.
    state->AddTransition(PropertyStringList64("@@IDLE@@,__Idle__"));
    state->AddTransition(PropertyStringList64("@@BLANK@@,__Blank__"));
    return true;
}

// A second label of the same name replaces the first.
void MenuFSM::AddLabel(const GlobalLabel& label) { m_labels[std::string(label.name.view())] = label; }

// A null name becomes an empty entry, which Start never picks because it searches only for a
// non-empty name.
void MenuFSM::AddAltEntryPoint(const char* name) { m_altEntryPoints.emplace_back(std::string_view(name ? name : "")); }

void MenuFSM::AddExitTransition(const char* name) { m_exits.emplace_back(std::string_view(name ? name : "")); }

// Reaches the states held at the time of the call, the built-in two included; AddState does not
// pass an owner on.
void MenuFSM::SetOwner(CMacroController* owner)
{
    m_pOwner = owner;
    for (auto& [name, record] : m_states) record.state->SetOwner(owner);
}

void MenuFSM::SetTransitionHandler(IFSMTransitionHandler* handler)
{
    m_pHostHandler = handler;
    if (m_pIdle) m_pIdle->SetTransitionHandler(handler);
}

State* MenuFSM::FindState(std::string_view name) const
{
    const StateRecord* record = FindRecord(name);
    return record ? record->state : nullptr;
}

const MenuFSM::GlobalLabel* MenuFSM::FindLabel(std::string_view name) const
{
    const auto it = m_labels.find(name);
    return it == m_labels.end() ? nullptr : &it->second;
}

// The record lives in a map node, so the pointer stays valid while other states are added.
const MenuFSM::StateRecord* MenuFSM::FindRecord(std::string_view name) const
{
    auto it = m_states.find(name);
    return it == m_states.end() ? nullptr : &it->second;
}

// Compares exactly, unlike the labels of a transition table, which match without regard to case.
bool MenuFSM::IsExit(std::string_view name) const
{
    for (const FSMLabel& e : m_exits)
        if (e.view() == name) return true;
    return false;
}

bool MenuFSM::InHistory(std::string_view name) const
{
    for (const State* s : m_history)
        if (std::string_view(s->GetName()) == name) return true;
    return false;
}

const FSMTagArray& MenuFSM::TagsOf(const State* state) const { return state ? state->GetTags() : g_noTags; }

uint32_t MenuFSM::GetInputLockCount() { return g_inputLocks; }

// ---- parameters ----

void MenuFSM::SetParameter(std::string_view name, bool value) { m_parameters.Set(name, value); }

bool MenuFSM::GetParameter(std::string_view name, bool& o_value) const { return m_parameters.Get(name, o_value); }

// ---- labels and transitions ----

MenuFSM::Evaluation MenuFSM::EvaluateTransition(State* state, std::string_view label)
{
    // With no match the outcome stays kNone, which lets Proceed go on to "BACK" or a jump by name.
    Evaluation result;
    result.target = std::string_view(kUnknown);
    if (!state) return result;
    // The first entry whose label matches and whose condition holds gives the answer, so order
    // matters. With "OK" on condition !A followed by a plain "OK", A = true makes the first entry
    // fail and the second answer; A = false makes the first answer.
    for (const State::Transition& t : state->GetTransitions()) {
        if (!ZUN::EqualsNoCaseAscii(t.label.view(), label)) continue;
        if (!t.condition.empty()) {
            bool value = false;
            // A parameter never set makes the entry never match.
            if (!m_parameters.Get(t.condition.view(), value)) continue;
            const bool holds = t.negated ? !value : value;
            g_menuLog.Log(0, "MenuFSM::EvaluateTransition: Condition (%s%s) is %s\n", t.negated ? "!" : "",
                          t.condition.c_str(), holds ? "true" : "false");
            if (!holds) continue;
        }
        // The action runs during the evaluation itself, so evaluating a label twice could perform
        // it twice. That is why ProcessLabel hands its result to Proceed instead of calling
        // DoTransition.
        if (state->HasAction(t.target.view())) {
            state->OnAction(t.target.c_str());
            result.outcome = Outcome::kAction;
            return result;
        }
        result.outcome = Outcome::kTarget;
        result.target = t.target;
        return result;
    }
    return result;
}

int32_t MenuFSM::FireLabel(const char* label)
{
    CXR_ZFSMMenuTransitionBehaviour& behaviour = CXR_ZFSMMenuTransitionBehaviour::GetGlobal();
    // The behaviour is shared by all machines and must point at this one before it fires the
    // label.
    behaviour.SetMachine(this);
    return behaviour.FireLabel(label);
}

// The result is 0 for "MOVIEEND", before the flow has a current state, for a dialog while another
// is open, and for "BACK" while a state is pending. Other labels give 1, even when nothing matched
// them.
int32_t MenuFSM::ProcessLabel(const char* labelText)
{
    const std::string_view label(labelText ? labelText : "");
    if (IsLabel(label, "MOVIEEND")) return 0;
    FlowLabelLog::RecordLabel(label);
    // Nothing to evaluate before the flow has a current state.
    if (!m_pCurrent) return 0;
    m_bExitStarted = false;
    const Evaluation evaluation = EvaluateTransition(m_pCurrent, label);
    // The state performed an action: that is the whole answer to the label.
    if (evaluation.outcome == Outcome::kAction) return 1;
    if (evaluation.outcome == Outcome::kTarget) {
        if (State* target = FindState(evaluation.target.view())) {
            // A dialog is shown over the current state, so it is entered at once, with no pending
            // state and no wait for the current one to finish.
            if (target->HasFlag(State::kDialogState)) {
                if (m_pDialog) return 0;
                ChangeState(target);
                return 1;
            }
            m_pCurrent->SetExitLabel(labelText);
            Proceed(evaluation, label);
            return 1;
        }
        // An exit is a target that names no state. For an exit "Quit", the idle state stores
        // "Quit", "@@IDLE@@" leads the flow into "__Idle__", and entering it fires "Quit" at the
        // host's handler.
        if (IsExit(evaluation.target.view())) {
            m_bExitStarted = true;
            m_pCurrent->SetExitLabel(kIdleLabel);
            if (m_pIdle) m_pIdle->SetEvent(evaluation.target.view());
            DoTransition(kIdleLabel);
        }
        return 1;
    }
    if (!IsLabel(label, "BACK")) return 1;
    // A step back removes the front entry and goes to the one behind it, so it needs two.
    if (m_history.size() < 2) return 1;
    // GoBack shortens the history right away, so a second "BACK" before the pending state is
    // entered would skip a state.
    if (m_pPending) return 0;
    // Makes Update announce OnBackStarted instead of OnTransitionStarted.
    m_bBackStarted = true;
    m_pCurrent->SetExitLabel(labelText);
    Proceed(evaluation, label);
    return 1;
}

void MenuFSM::DoTransition(const char* labelText)
{
    const std::string_view label(labelText ? labelText : "");
    if (!m_pCurrent) return;
    const Evaluation evaluation = EvaluateTransition(m_pCurrent, label);
    if (evaluation.outcome == Outcome::kAction) return;
    Proceed(evaluation, label);
}

void MenuFSM::Proceed(const Evaluation& evaluation, std::string_view label)
{
    if (State* target = evaluation.outcome == Outcome::kTarget ? FindState(evaluation.target.view()) : nullptr) {
        // Dialog targets are dropped here, as ProcessLabel opens them before it gets this far.
        if (!target->HasFlag(State::kDialogState)) StartTransition(target);
        return;
    }
    // Reached only when the table gave no existing state, so a state's own "BACK" entry takes
    // precedence over the history.
    if (m_history.size() >= 2 && IsLabel(label, "BACK")) {
        GoBack();
        return;
    }
    // A label that names a state is a jump there, the history forgotten.
    if (State* jump = FindState(label)) {
        // The target then becomes the only history entry, if it is an ordinary state, and "BACK"
        // has nowhere to go from it.
        m_history.clear();
        StartTransition(jump);
    }
}

void MenuFSM::HandleLabel(const char* labelText)
{
    const std::string_view label(labelText ? labelText : "");
    auto it = m_labels.find(label);
    if (it == m_labels.end()) {
        // The game asked for a jump the flow file does not name: the flow stays where it is,
        // which the person running the game is told with the state it stays in (the flow may
        // stand still there for good).
        const std::string state = m_pCurrent ? std::string(m_pCurrent->GetName()) : std::string("none");
        g_menuLog.Log(1, "MenuFSM::HandleLabel: flow %s names no label %s; dropped in state %s\n", m_name.c_str(),
                      std::string(label).c_str(), state.c_str());
        ReportSink::Send("menu flow", "flow " + std::string(m_name.view()) + " names no label \"" + std::string(label) +
                                          "\"; the label is dropped in state " + state);
        FlowLabelLog::RecordUnhandled(m_name.view(), label, state);
        return;
    }
    // The game's own jumps are told with the pages' labels.
    FlowLabelLog::RecordLabel(it->first);
    CXR_ZFSMMenuTransitionBehaviour::GetGlobal().SetMachine(this);
    State* target = FindState(it->second.target.view());
    if (!target) {
        ReportSink::Send("menu flow", "flow " + std::string(m_name.view()) + "'s label \"" + it->first +
                                          "\" leads to state \"" + std::string(it->second.target.view()) +
                                          "\", which the flow does not have; the label is dropped");
        return;
    }
    if (!m_pCurrent) return;
    // Told right away, ahead of the announcement Update makes once the transition has begun.
    m_publisher.ForEachSubscriber([&](MenuFSMEventsObserver* o) {
        o->OnTransitionStarted(m_pCurrent->GetName(), target->GetName(), m_pCurrent->GetTags(), target->GetTags());
    });
    // The target's name serves as the label. For a jump to "Shop", the current state's table is
    // asked for "Shop" first; if it has no such entry, Proceed finds the state by name and clears
    // the history.
    DoTransition(target->GetName());
}

// Only the pointer is dropped; the state stays in m_states and can be opened again.
void MenuFSM::CloseDialog()
{
    if (!m_pDialog) return;
    m_pDialog->SetStay(false);
    m_pDialog = nullptr;
}

// Points the current state's output at the target's own input package, so what the one writes the
// other reads without a copy. Nothing is linked unless both states have a package handler.
void MenuFSM::HandOverInputPackage(State* target)
{
    if (!m_pCurrent || !target || !m_pCurrent->HasPackageHandler() || !target->HasPackageHandler()) return;
    StateDataPackageHandler* handler = m_pCurrent->GetPackageHandler();
    const StateRecord* record = FindRecord(target->GetName());
    if (handler && record) handler->outputPackage = record->inputPackage;
}

// Detaches the package from the handler and empties it but does not delete it; BindPackages
// attaches it again.
void MenuFSM::ResetInternalPackage(State* state)
{
    if (!state) return;
    if (StateDataPackageHandler* handler = state->HasPackageHandler() ? state->GetPackageHandler() : nullptr)
        handler->internalPackage = nullptr;
    if (const StateRecord* record = FindRecord(state->GetName()))
        if (record->internalPackage) record->internalPackage->ClearMembers();
}

void MenuFSM::StartTransition(State* target)
{
    // A later label replaces a target that has not been entered yet.
    m_pPending = target;
    HandOverInputPackage(target);
    // PushHistory does not put these three kinds at the front of the history, so going to one of
    // them does not count as a return.
    const uint32_t special = State::kDialogState | State::kNoBackHistory | State::kSetBackHistory;
    // The current state drops out of the history on the way: it keeps nothing for later.
    if (!(target->GetFlags() & special) && InHistory(target->GetName())) ResetInternalPackage(m_pCurrent);
    m_bTransitionStarted = true;
    if (m_pCurrent) m_pCurrent->SetStay(false);
    CloseDialog();
    HoldMovieInput();
}

// The new front stays in the list while it is pending. From [C, B, A], C is removed and B becomes
// pending; PushHistory then makes [B, B, A], erases the older B and reports a return, leaving [B,
// A].
void MenuFSM::GoBack()
{
    m_history.pop_front();
    if (m_history.empty()) return;
    m_pPending = m_history.front();
    HandOverInputPackage(m_pPending);
    m_bTransitionStarted = true;
    if (m_pCurrent) m_pCurrent->SetStay(false);
    CloseDialog();
    HoldMovieInput();
    ResetInternalPackage(m_pCurrent);
}

void MenuFSM::RequestBack()
{
    // The first test keeps a flow without a current state from matching a null m_pIdle.
    if (m_pCurrent && m_pCurrent == m_pIdle) FireLabel("BACK");
}

// Records the entered state and returns true only when it was already in the history. A dialog
// leaves m_pCurrent alone, and a state without back history becomes current but adds no entry.
bool MenuFSM::PushHistory(State* state)
{
    if (state->HasFlag(State::kSetBackHistory)) {
        m_history.clear();
        const auto& names = state->GetBackHistory();
        // The list is read from its end: A, B, C gives a history with C in front, and "BACK"
        // removes C and goes to B.
        for (auto it = names.rbegin(); it != names.rend(); ++it)
            // A name of no state is left out: an empty entry would stop "BACK" there.
            if (State* listed = FindState(it->view())) m_history.push_back(listed);
        m_pCurrent = state;
        return false;
    }
    if (state->HasFlag(State::kDialogState)) {
        m_pDialog = state;
        return false;
    }
    if (state->HasFlag(State::kNoBackHistory)) {
        m_pCurrent = state;
        return false;
    }
    bool returned = false;
    m_history.push_front(state);
    // Starts behind the new front, so only older entries of the same state go. Entering A with [C,
    // B, A] gives [A, C, B].
    for (auto it = m_history.begin() + 1; it != m_history.end();) {
        if (std::string_view((*it)->GetName()) == state->GetName()) {
            it = m_history.erase(it);
            returned = true;
        } else {
            ++it;
        }
    }
    m_pCurrent = state;
    return returned;
}

void MenuFSM::BindPackages(State* previous, State* next)
{
    // The state being left gets its internal package back as well, since ResetInternalPackage may
    // have detached it when the transition began.
    if (previous && previous->HasPackageHandler())
        if (StateDataPackageHandler* handler = previous->GetPackageHandler())
            if (const StateRecord* record = FindRecord(previous->GetName())) handler->internalPackage = record->internalPackage;
    if (next->HasPackageHandler())
        if (StateDataPackageHandler* handler = next->GetPackageHandler())
            if (const StateRecord* record = FindRecord(next->GetName())) {
                handler->internalPackage = record->internalPackage;
                handler->inputPackage = record->inputPackage;
            }
}

// Observers are told after the history has changed but before the new state begins to enter. The
// packages, publisher and context are set before BeginEnter, so they are in place for whatever the
// state does on entry. A null state changes nothing.
void MenuFSM::ChangeState(State* state)
{
    if (!state) return;
    State* previous = m_pCurrent;
    const char* from = previous ? previous->GetName() : "NULL";
    if (previous) previous->OnLeave();
    const bool returned = PushHistory(state);
    const FSMTagArray& fromTags = TagsOf(previous);
    if (returned)
        m_publisher.ForEachSubscriber(
            [&](MenuFSMEventsObserver* o) { o->OnStateReturned(from, state->GetName(), state->GetTags(), fromTags); });
    else
        m_publisher.ForEachSubscriber(
            [&](MenuFSMEventsObserver* o) { o->OnStateChanged(from, state->GetName(), fromTags, state->GetTags()); });
    BindPackages(previous, state);
    state->SetPublisher(&m_publisher);
    state->SetMenuContext(this);
    state->BeginEnter();
}

void MenuFSM::Start(const char* name)
{
    if (m_entryPoint.empty()) return;
    std::string_view start = m_entryPoint.view();
    const std::string_view asked(name ? name : "");
    // A name that is no alternative entry point falls back to the normal one.
    if (!asked.empty())
        for (const FSMLabel& alt : m_altEntryPoints)
            if (alt.view() == asked) start = asked;
    // With no current state, ChangeState calls no OnLeave and reports the previous state as
    // "NULL".
    m_pCurrent = nullptr;
    m_pDialog = nullptr;
    ChangeState(FindState(start));
}

void MenuFSM::Update(float dt)
{
    // Transitions are announced here, on the update after the label, and before the state can
    // change below.
    if (m_bTransitionStarted) {
        if (m_bBackStarted) {
            if (m_pCurrent && m_pPending)
                m_publisher.ForEachSubscriber([&](MenuFSMEventsObserver* o) {
                    o->OnBackStarted(m_pCurrent->GetName(), m_pPending->GetName(), m_pCurrent->GetTags(),
                                     m_pPending->GetTags());
                });
            m_bBackStarted = false;
        } else if (m_pPending && m_pCurrent) {
            m_publisher.ForEachSubscriber([&](MenuFSMEventsObserver* o) {
                o->OnTransitionStarted(m_pCurrent->GetName(), m_pPending->GetName(), m_pCurrent->GetTags(),
                                       m_pPending->GetTags());
            });
        }
        m_bTransitionStarted = false;
    }
    if (m_pPending && m_pCurrent && m_pCurrent->GetPhase() == State::kPhaseIdle) {
        State* next = m_pPending;
        // Cleared before the change, because entering the state may fire a label that sets a new
        // pending state, which clearing afterwards would lose.
        m_pPending = nullptr;
        ChangeState(next);
    }
    // Runs after the change, so a state entered in this update also gets its first tick in it.
    if (m_pCurrent) m_pCurrent->Tick();
    if (m_pDialog) m_pDialog->Tick();
}

void MenuFSM::ExitDialogState(const char* label)
{
    if (!m_pCurrent || !m_pCurrent->HasFlag(State::kViewState)) return;
    g_menuLog.Log(0, "Exiting Dialog State: %s\n", m_pDialog ? m_pDialog->GetName() : "");
    // Closed before the label is sent, so a dialog opened in answer to it is not refused because
    // of this one.
    CloseDialog();
    // The label goes to the current state's pages once view states show them.
    if (Layers::LayerManager* layers = Layers::LayerManager::GetInstance()) layers->SendEventToLayers(label, nullptr);
}
