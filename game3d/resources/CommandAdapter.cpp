/*
 * Tracks which of a command's four phases are done and maps its parameter names to store entries.
 * Phases a kind does not use start out as done, so completion is one test over all four flags.
 * RunPhase calls the matching virtual, records its result and reports completion once. Parameters
 * resolve through a binding, first to the store's entry under the key, then to the bound entry.
 */
#include "game3d/resources/CommandAdapter.h"

CommandAdapter::CommandAdapter(const ZUN::CObjectId& id, Kind kind) : m_id(id), m_kind(kind)
{
    for (auto& p : m_phases) p = false;
    // Within the constructor this class's version runs, so state a subclass resets in its override
    // is not touched here.
    CommandAdapter::Reset();
}

int CommandAdapter::Reset()
{
    for (auto& p : m_phases) p = false;
    if (m_kind == kSynchronous) m_phases[3] = true;
    if (m_kind == kAsynchronous) m_phases[0] = m_phases[1] = m_phases[2] = true;
    m_bCompleted = false;
    m_bCancelled = false;
    return 1;
}

bool CommandAdapter::IsComplete() const
{
    return m_phases[0] && m_phases[1] && m_phases[2] && m_phases[3];
}

bool CommandAdapter::RunPhase(CommandData* store, int phase)
{
    if (phase < 0 || phase > 3) return false;
    if (IsComplete()) return true;
    // Only a phase that returned true is skipped; one that returned false stays open and runs
    // again on the next call. Earlier phases are not checked, so a phase cannot rely on them
    // having succeeded.
    if (!m_phases[phase]) {
        bool done = false;
        switch (phase) {
        case 0: done = RunFirstHook(store); break;
        case 1: done = RunSecondHook(store); break;
        case 2: done = RunSync(store); break;
        default: done = RunAsync(store); break;
        }
        m_phases[phase] = done;
    }
    if (!IsComplete()) return false;
    // The last two phases can finish on two threads at once: one of them reports.
    if (!m_bCompleted.exchange(true) && m_pCompletion) (*m_pCompletion)(&m_id);
    return true;
}

void CommandAdapter::DeclareParam(const ZUN::CObjectId& name, const ZUN::CObjectId* key)
{
    // The first declaration of a name wins; a repeat does not change its key.
    if (FindBinding(name)) return;
    m_bindings.push_back(Binding{name, key ? *key : name, nullptr});
}

void CommandAdapter::BindParam(CommandData* store, const ZUN::CObjectId& name, const ZUN::CObjectId& key)
{
    // Declared on first use because DeclareParams is pure virtual and cannot be called from the
    // base constructor.
    if (!m_bParamsDeclared) {
        m_bParamsDeclared = true;
        DeclareParams();
    }
    for (Binding& b : m_bindings) {
        if (!(b.name == name)) continue;
        // An entry already in the store wins, so two commands bound to one key share one value.
        EntryInterface* existing = store ? store->Find(key) : nullptr;
        if (existing) {
            b.key = key;
            b.pEntry = existing;
        } else if (store && b.pEntry) {
            store->Set(key, b.pEntry);
        }
        return;
    }
}

const CommandAdapter::Binding* CommandAdapter::FindBinding(const ZUN::CObjectId& name) const
{
    for (const Binding& b : m_bindings) {
        if (b.name == name) return &b;
    }
    return nullptr;
}

EntryInterface* CommandAdapter::FindEntry(const ZUN::CObjectId& name, CommandData* store) const
{
    const Binding* binding = FindBinding(name);
    if (!binding || !store) return nullptr;
    EntryInterface* entry = store->Find(binding->key);
    return entry ? entry : binding->pEntry;
}
