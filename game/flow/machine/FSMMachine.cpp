/*
 * Runs a hierarchical state machine through a small array of event cursors. An event goes to one
 * cursor, and Update then ticks the active cursors in order. Look-ups by event name try cursor 0's
 * current state first and fall back on the root state, which holds the transitions to global
 * states. An initial state has to be set before Init or Reset, because both start cursor 0 from
 * it.
 */
#include "game/flow/machine/FSMMachine.h"

#include "libs/genericlib/VariantMng.h"
#include "platform/engine/Log.h"
#include "platform/engine/String.h"

CFSMMachine::CFSMMachine()
{
    // Each cursor gets its way back to the machine here, before any event or tick can reach it.
    for (CXR_FSMTag& tag : m_tags) tag.SetMachine(this);
    m_rootState.SetFloating(true);
    AddState(&m_rootState);
}

CFSMMachine::~CFSMMachine()
{
    // The root state is a member, so it is destroyed before the base class that holds the list.
    // Taking it off first keeps the list from pointing at a dead state.
    RemoveState(&m_rootState);
}

bool CFSMMachine::AddState(CFSMState* state)
{
    if (!state) return false;
    // A state already attached to this same machine passes; only one that belongs to another is
    // refused.
    if (state->GetMachine() && state->GetMachine() != this) {
        ZUN::AssertFailed("CFSMMachine::AddState", "State already have a different machine!");
        return false;
    }
    if (state->GetParent()) {
        ZUN::AssertFailed("CFSMMachine::AddState", "State can't have a super state!");
        return false;
    }
    if (!AppendEntry(state, "CFSMMachine::AddState")) return false;
    return state->SetMachine(this);
}

bool CFSMMachine::AddGlobalState(CFSMState* state)
{
    if (!state) return false;
    if (state->GetMachine() && state->GetMachine() != this) {
        ZUN::AssertFailed("CFSMMachine::AddGlobalState", "State already have a different machine!");
        return false;
    }
    if (!m_globalStates.AddState(state)) return false;
    return state->SetMachine(this);
}

FSMTransition* CFSMMachine::AddGlobalTransition(const char* eventName, FSMGuardFn guard, CFSMState* target,
                                                const char* label, bool replace, bool noHistory)
{
    bool isGlobal = false;
    // Compares pointers with the direct entries of the global list, so a target must have gone
    // through AddGlobalState before this call.
    m_globalStates.ForEachState([&](CFSMState* s) { isGlobal = isGlobal || s == target; });
    return isGlobal ? m_rootState.AddTransition(eventName, guard, target, label, replace, noHistory) : nullptr;
}

void CFSMMachine::Init()
{
    Reset();
}

void CFSMMachine::Reset()
{
    // Without an initial state the call returns before touching anything, so the cursors and the
    // active count stay as they were.
    if (!m_pInitialState) {
        ZUN::AssertFailed("CFSMMachine::Reset", "Where is InitialState?");
        return;
    }
    // Drops back to a single cursor: with three active before, indexes 1 and 2 are now refused by
    // CheckTagIndex and no longer ticked.
    m_activeTags = 1;
    m_tags[0].Reset(nullptr, m_pInitialState);
}

bool CFSMMachine::CheckTagIndex(int32_t tagIndex, const char* where) const
{
    if (tagIndex < 0 || tagIndex >= kMaxTags) {
        ZUN::AssertFailed(where, "Tag index out of bounds!");
        return false;
    }
    // An index can be within the array and still be refused: with one active cursor, 3 passes the
    // first test and fails here.
    if (tagIndex >= m_activeTags) {
        ZUN::AssertFailed(where, "You try to use an invalid tag!");
        return false;
    }
    return true;
}

bool CFSMMachine::SetEvent(const char* name, int32_t priority, int32_t tagIndex)
{
    if (!CheckTagIndex(tagIndex, "CFSMMachine::SetEvent")) return false;
    return m_tags[tagIndex].SetEvent(name, priority, true);
}

bool CFSMMachine::Update(float dt)
{
    bool changed = false;
    // The active count is read again on each pass. If a tick of cursor 1 resets the machine, the
    // count falls to 1 and cursor 2 is not ticked in this call.
    for (int32_t i = 0; i < m_activeTags; ++i) {
        m_tickingTag = i;
        // Tick stands to the left of the "or" so that it runs for every active cursor; the other
        // way round, the first change would keep later cursors from ticking.
        changed = m_tags[i].Tick(dt) || changed;
    }
    // -1 tells callers of GetTickingTag that no tick is under way.
    m_tickingTag = -1;
    return changed;
}

CFSMState* CFSMMachine::GetCurrentState(int32_t tagIndex) const
{
    return CheckTagIndex(tagIndex, "CFSMMachine::GetCurrentState") ? m_tags[tagIndex].GetCurrentState() : nullptr;
}

const FSMTransition* CFSMMachine::FindTransition(const char* eventName)
{
    CFSMState* current = m_tags[0].GetCurrentState();
    const FSMTransition* row = current ? current->FindTransition(eventName) : nullptr;
    // The current state's own transition hides a root transition for the same event.
    return row ? row : m_rootState.FindTransition(eventName);
}

CFSMState* CFSMMachine::FindTransitionPrepared(const char* eventName, ZUN::TFixedStringA<32>& labelOut,
                                               ZUN::Metadata::DataPackageClass*& packageOut)
{
    CFSMState* current = m_tags[0].GetCurrentState();
    if (current) {
        // A null target here does not end the search; the root's transitions are still tried.
        if (CFSMState* target = current->PrepareTransition(eventName, labelOut, packageOut)) return target;
    }
    if (!m_rootState.FindTransition(eventName)) return nullptr;
    // The root hangs under the state the global transition is taken from; when the
    // transition then leads nowhere the root goes back to where it was.
    CFSMState* previousParent = m_rootState.GetParent();
    // A root that already hangs under a state stays there; only a detached one is attached to the
    // current state.
    if (!previousParent) m_rootState.SetParent(current);
    CFSMState* target = m_rootState.PrepareTransition(eventName, labelOut, packageOut);
    if (!target) m_rootState.SetParent(previousParent);
    return target;
}

int CFSMMachine::InvokeCommand(const char* name, int32_t parameterCount, CommandParameter* first)
{
    if (name && ZUN::EqualsNoCaseAscii(name, "SetEvent") && (parameterCount == 2 || parameterCount == 3)) {
        CommandParameter* event = CVariantMng::ParameterAt(first, 0);
        CommandParameter* priority = CVariantMng::ParameterAt(first, 1);
        CommandParameter* tag = parameterCount == 3 ? CVariantMng::ParameterAt(first, 2) : nullptr;
        // Any parameter type other than none, text, wide text or object counts as a number.
        auto isNumber = [](const CommandParameter* p) {
            return p && p->GetType() != CommandParameter::kNone && p->GetType() != CommandParameter::kText &&
                   p->GetType() != CommandParameter::kWideText && p->GetType() != CommandParameter::kObject;
        };
        // Arguments of the wrong types are not reported here; the call falls through to the base
        // class's commands.
        if (event && event->GetType() == CommandParameter::kText && isNumber(priority) &&
            (parameterCount == 2 || isNumber(tag))) {
            SetEvent(event->GetText(), static_cast<int32_t>(priority->GetNumber()),
                     tag ? static_cast<int32_t>(tag->GetNumber()) : 0);
            // Answers 1 once the arguments fit, even when the cursor refuses the event.
            return 1;
        }
    }
    return CFSMStateList::InvokeCommand(name, parameterCount, first);
}
