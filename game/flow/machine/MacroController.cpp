/*
 * Links the live controllers through one file-wide stack top, so that a module look-up can walk
 * from a controller down to the older ones. Beside its modules a controller keeps a table of task
 * pointers sorted by id, which adding, removing and polling all search through LowerBound. Labels
 * leave through the sink, if one is set, and a profile change reaches the sequence module before
 * its label is fired.
 */
#include "game/flow/machine/MacroController.h"

#include <utility>

#include "platform/engine/Log.h"

namespace {

CMacroController* g_stackTop = nullptr;
const ZUN::LogContext s_flowLog("/GAME/FLOW");

} // namespace

CMacroController::CMacroController(void* package) : m_pNext(g_stackTop), m_modules(kReservedModules)
{
    g_stackTop = this;
}

CMacroController::~CMacroController()
{
    if (g_stackTop == this) {
        g_stackTop = m_pNext;
        return;
    }
    // Destroyed out of order: take it out of the chain where it stands, so that neither the
    // stack top nor a controller above it keeps pointing at it.
    s_flowLog.Log(1, "CMacroController: a controller below the top was destroyed; unlinked from the stack");
    for (CMacroController* c = g_stackTop; c; c = c->m_pNext) {
        if (c->m_pNext == this) {
            c->m_pNext = m_pNext;
            break;
        }
    }
}

CMacroController* CMacroController::GetStackTop() { return g_stackTop; }

IModule* CMacroController::GetModule(const ZUN::TypeDescriptor& type) const
{
    // The nearest controller wins: a module filed here hides one filed under the same interface
    // further down.
    for (const CMacroController* c = this; c; c = c->m_pNext)
        if (void* module = c->m_modules.Find(type.GetId())) return static_cast<IModule*>(module);
    return nullptr;
}

bool CMacroController::OnEvent(const FSMLabel& event, FSMLabel& o_label)
{
    // By default an event is accepted as an exit and its label keeps the event's own name.
    o_label = event.view();
    return true;
}

void CMacroController::OnProfileChange()
{
    // The look-up walks down the stack, so the sequence told may belong to a lower controller.
    if (auto* sequence = GetModule<ISequenceModule>()) sequence->OnSequenceEvent(ZUN::CObjectId("ProfileChange"));
    FireProfileChangeLabel();
}

void CMacroController::OnInviteRequest()
{
    if (auto* sequence = GetModule<ISequenceModule>()) sequence->OnSequenceEvent(ZUN::CObjectId("ProfileChange"));
    FireInviteRequestLabel();
}

bool CMacroController::RegisterModule(IModule* module)
{
    if (!module) return false;
    const ZUN::TypeDescriptor* type = module->GetTypeDescriptor();
    if (!type || !type->IsA(IModule::kType)) return false;
    // The handler is set after the table has accepted the module, so a refused one keeps the
    // handler it had.
    if (!m_modules.RegisterByInterfaces(static_cast<void*>(module), type)) return false;
    module->SetHandler(this);
    return true;
}

void CMacroController::FireLabel(std::string_view label) const
{
    if (!m_pLabelSink) return;
    m_pLabelSink->FireLabel(FSMLabel(label));
}

size_t CMacroController::LowerBound(uint32_t id) const
{
    // With ids 3, 7 and 9, looking for 7 gives 1, for 8 gives 2 and for 10 gives 3, the count.
    // Callers therefore check the range and the id before using the entry.
    size_t low = 0, high = m_tasks.Count();
    while (low < high) {
        const size_t mid = low + (high - low) / 2;
        if (m_tasks[mid].id < id) low = mid + 1;
        else high = mid;
    }
    return low;
}

bool CMacroController::AddTask(uint32_t id, IMacroTask* task)
{
    if (!task) return false;
    const size_t at = LowerBound(id);
    if (at < m_tasks.Count() && m_tasks[at].id == id) {
        m_tasks[at].task = task;
        return true;
    }
    m_tasks.PushBack(Task{id, task});
    // Moved down into its place: the table stays sorted for the binary search.
    for (size_t i = m_tasks.Count() - 1; i > at; --i) std::swap(m_tasks[i], m_tasks[i - 1]);
    return true;
}

void CMacroController::RemoveTask(uint32_t id)
{
    const size_t at = LowerBound(id);
    if (at >= m_tasks.Count() || m_tasks[at].id != id) return;
    // Shifting the later entries down, rather than swapping in the last, keeps the order the
    // search relies on.
    for (size_t i = at; i + 1 < m_tasks.Count(); ++i) m_tasks[i] = m_tasks[i + 1];
    m_tasks.PopBack();
}

bool CMacroController::IsTaskComplete(uint32_t id) const
{
    const size_t at = LowerBound(id);
    // The task is not owned, so it has to be removed before it is destroyed.
    if (at < m_tasks.Count() && m_tasks[at].id == id) return m_tasks[at].task->IsComplete();
    for (size_t i = 0; i < m_reportedMissing.Count(); ++i)
        if (m_reportedMissing[i] == id) return false;
    m_reportedMissing.PushBack(id);
    ZUN::AssertFailed("CMacroController::IsTaskComplete", "no task of that id: whoever polls it keeps waiting");
    return false;
}
