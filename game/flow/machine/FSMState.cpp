/*
 * Builds the state tree with its transition tables and works out which row an event fires.
 * Sub-states and rows sit in lists borrowed from shared pools, while property bindings are a plain
 * linked list the state owns. SetMachine spreads the machine down the tree, and parent pointers
 * lead back up for the ancestor searches. PrepareTransition picks a row through FindTransition,
 * links the target and hands the label and package to its caller, which then does the exits and
 * entries.
 */
#include "game/flow/machine/FSMState.h"

#include <cstring>

#include "platform/engine/Hash.h"
#include "platform/engine/Log.h"

CFSMState::CFSMState() : m_informationPackage("InformationsPackage") {}

CFSMState::~CFSMState()
{
    GetFSMTransitionPool().ReturnList(m_pTransitions);
    while (m_pProperties) {
        FSMPropertyBinding* next = m_pProperties->pNext;
        if (m_pProperties->pValue) m_pProperties->pValue->Release();
        delete m_pProperties;
        m_pProperties = next;
    }
}

bool CFSMState::AddState(CFSMState* child)
{
    if (!child) return false;
    // Appending comes first, so a full pool leaves the child's parent and machine untouched.
    if (!AppendEntry(child, "CFSMState::AddState")) return false;
    child->m_pParent = this;
    if (m_pMachine) child->SetMachine(m_pMachine);
    return true;
}

CFSMState* CFSMState::ResolveTarget(const char* key)
{
    return m_pParent ? m_pParent->ResolveTarget(key) : nullptr;
}

FSMTransition* CFSMState::AddTransition(const char* eventName, FSMGuardFn guard, CFSMState* target,
                                        const char* label, bool replace, bool noHistory)
{
    if (!eventName) {
        ZUN::AssertFailed("CFSMState::AddTransition", "Event is NULL!");
        return nullptr;
    }
    // Cursors hold at most 31 characters: a longer name could never fire.
    if (std::strlen(eventName) >= FSMTransition::kTextCapacity) {
        ZUN::AssertFailed("CFSMState::AddTransition", "Event size too long!");
        return nullptr;
    }
    FSMTransition row;
    row.eventName.Assign(eventName);
    if (label) row.label.Assign(label);
    row.pGuard = guard;
    row.pTarget = target;
    row.bNoHistory = noHistory;
    return AppendTransition(row, replace, "CFSMState::AddTransition");
}

FSMTransition* CFSMState::AddTransitionEx(const char* eventName, FSMExtendedGuardFn guard, CFSMState* target,
                                          uint32_t userData, const char* label, bool replace, bool noHistory)
{
    // The row is stored with no plain guard; the returned pointer reaches the pooled copy, so the
    // extended guard has to be set there.
    FSMTransition* row = AddTransition(eventName, nullptr, target, label, replace, noHistory);
    if (row) {
        row->pExtendedGuard = guard;
        row->userData = userData;
    }
    return row;
}

FSMTransition* CFSMState::AppendTransition(const FSMTransition& row, bool replace, const char* where)
{
    FSMTransitionPool& pool = GetFSMTransitionPool();
    if (replace && m_pTransitions) {
        pool.RemoveIf(*m_pTransitions, [&](const FSMTransition& t) { return t.eventName == row.eventName; });
    }
    if (!m_pTransitions) {
        m_pTransitions = pool.TakeList(where);
        if (!m_pTransitions) return nullptr;
    }
    auto* node = pool.Append(*m_pTransitions, row, where);
    return node ? &node->value : nullptr;
}

bool CFSMState::SetMachine(CFSMMachine* machine)
{
    if (m_pMachine == machine) return true;
    // Null gets past this check and detaches the whole subtree; moving to another machine needs
    // that step first.
    if (m_pMachine && machine) {
        ZUN::AssertFailed("CFSMState::SetMachine", "Machine already present!");
        return false;
    }
    m_pMachine = machine;
    ForEachState([machine](CFSMState* child) { child->SetMachine(machine); });
    return true;
}

void CFSMState::SetNameId(const char* name)
{
    m_id = ZUN::Hash32(name);
}

void CFSMState::SetReturnState(CFSMState* state)
{
    // A refused sub-state leaves the earlier return state in place rather than clearing it.
    if (state && state->m_pParent == this) return;
    m_pReturnState = state;
}

bool CFSMState::IsWithin(const CFSMState* ancestor) const
{
    const CFSMState* s = this;
    for (int depth = 0; s && depth < kMaxDepth; ++depth) {
        if (s == ancestor) return true;
        // A state that is its own parent counts as a root; longer loops end at kMaxDepth.
        if (s->m_pParent == s) break;
        s = s->m_pParent;
    }
    return false;
}

// Climbs from a, so the first hit is the nearest: for siblings X and Y under P, X does not enclose
// Y and P is returned. If b encloses a, the result is b itself.
CFSMState* CFSMState::CommonAncestor(CFSMState* a, CFSMState* b)
{
    if (!b) return nullptr;
    CFSMState* s = a;
    for (int depth = 0; s && depth < kMaxDepth; ++depth) {
        if (b->IsWithin(s)) return s;
        if (s->m_pParent == s) break;
        s = s->m_pParent;
    }
    return nullptr;
}

bool CFSMState::TransitionStaysInside(const FSMTransition* transition) const
{
    if (!transition || !transition->pTarget) return false;
    return transition->pTarget->m_bFloating || transition->pTarget->IsWithin(this);
}

const FSMTransition* CFSMState::FindTransition(const char* eventName)
{
    if (!m_pTransitions) return nullptr;
    for (auto* node = m_pTransitions->pFirst; node; node = node->pNext) {
        // Table order decides, and a row whose guard fails does not block later rows for the same
        // event.
        if (node->value.MatchesEvent(eventName) && node->value.GuardPasses(this, eventName)) return &node->value;
    }
    return nullptr;
}

CFSMState* CFSMState::PrepareTransition(const char* eventName, ZUN::TFixedStringA<32>& labelOut,
                                        ZUN::Metadata::DataPackageClass*& packageOut)
{
    const FSMTransition* row = FindTransition(eventName);
    if (!row) return nullptr;
    CFSMState* target = row->pTarget ? row->pTarget : m_pReturnState;
    if (!target) return nullptr;
    // A row without a label leaves the caller's text as it was.
    if (row->HasLabel()) labelOut = row->label.view();
    packageOut = &m_informationPackage;
    // A global state hangs itself under the state it is entered from, so that leaving
    // it comes back here.
    if (target->m_bFloating && !CommonAncestor(this, target)) target->m_pParent = this;
    // Going back must not overwrite history: if B was entered from A, B's targetless row leads to
    // A while A keeps its own earlier return state.
    if (row->pTarget && !row->bNoHistory) target->SetReturnState(this);
    OnTransition(eventName, false, target);
    return target;
}

bool CFSMState::AddPropertyBinding(int32_t phase, IObject* value)
{
    auto* binding = new (std::nothrow) FSMPropertyBinding{phase, value, nullptr};
    if (!binding) return false;
    // Walking to the tail keeps the bindings in the order they were added.
    FSMPropertyBinding** tail = &m_pProperties;
    while (*tail) tail = &(*tail)->pNext;
    *tail = binding;
    return true;
}
