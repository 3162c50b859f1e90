/*
 * Takes commands from other threads and runs them at the synchronisation point. Post puts a
 * command in a posted list under the lock; Synchronize moves the posted lists into its own and
 * executes them with the lock released. Its own lists have no lock, so the hooks, Synchronize and
 * DeleteAll must not overlap on different threads. A command belongs to the manager from Post on,
 * whether taken or refused.
 */
#include "libs/zunutils/ThreadCommandManager.h"

#include "libs/genericlib/Memory.h"

namespace {
void DestroyAll(ZUN::CGrowableArray<CThreadCommand*>& commands)
{
    for (CThreadCommand* c : commands) MemDeleteObject(c);
    commands.Clear();
}
} // namespace

ThreadCommandManager::ThreadCommandManager()
{
    m_lock.Init();
}

ThreadCommandManager::~ThreadCommandManager()
{
    DeleteAll();
}

bool ThreadCommandManager::Post(CThreadCommand* command, const int& list)
{
    if (!command) return false;
    bool taken = false;
    if (!m_bClosed && !m_bReleased && (list == kPostRunOnce || list == kPostPersistent)) {
        ScopedCriticalSection guard(m_lock);
        auto& posted = list == kPostRunOnce ? m_postedRunOnce : m_postedPersistent;
        taken = posted.PushBack(command) != nullptr;
        // Set under the lock together with the list, so Synchronize can skip the lock when nothing
        // waits.
        if (taken) m_bPostedWaiting = true;
    }
    // A refused command would otherwise belong to nobody.
    if (!taken) MemDeleteObject(command);
    return taken;
}

void ThreadCommandManager::DeleteAll()
{
    DestroyAll(m_runOnce);
    DestroyAll(m_persistent);
    // Only emptied: its pointers are also in m_persistent and were destroyed with it.
    m_toRemove.Clear();
    {
        ScopedCriticalSection guard(m_lock);
        DestroyAll(m_postedRunOnce);
        DestroyAll(m_postedPersistent);
        m_bPostedWaiting = false;
    }
    m_bClearRequested = false;
}

size_t ThreadCommandManager::GetPostedCount()
{
    ScopedCriticalSection guard(m_lock);
    return m_postedRunOnce.Count() + m_postedPersistent.Count();
}

void ThreadCommandManager::RunPhase1Hooks()
{
    if (!(m_phaseBits & 1)) return;
    for (CThreadCommand* c : m_persistent) c->OnPhase1();
}

void ThreadCommandManager::RunPhase2Hooks()
{
    if (!(m_phaseBits & 2)) return;
    for (CThreadCommand* c : m_persistent) c->OnPhase2();
}

bool ThreadCommandManager::Synchronize()
{
    if (m_bClosed) {
        DeleteAll();
        return true;
    }
    if (m_phaseBits == 0 && !m_bReleased) return false;

    size_t persistentStart = 0;
    do {
        if (m_bPostedWaiting) {
            ScopedCriticalSection guard(m_lock);
            for (CThreadCommand* c : m_postedRunOnce) m_runOnce.PushBack(c);
            for (CThreadCommand* c : m_postedPersistent) m_persistent.PushBack(c);
            m_postedRunOnce.Clear();
            m_postedPersistent.Clear();
            m_bPostedWaiting = false;
        }
        // Commands run without the lock, so they may post more; run-once ones posted
        // now run after this whole batch, in this same synchronisation.
        for (size_t i = 0; i < m_runOnce.Count(); ++i) {
            m_runOnce[i]->Execute();
            MemDeleteObject(m_runOnce[i]);
            m_runOnce[i] = nullptr;
        }
        m_runOnce.Clear();
        for (size_t i = persistentStart; i < m_persistent.Count(); ++i) {
            if (m_persistent[i]->Execute()) m_toRemove.PushBack(m_persistent[i]);
        }
        // A further pass starts at the commands just added: with 3 persistent ones and a fourth
        // posted meanwhile, it runs only index 3, so each entry executes once per synchronisation.
        persistentStart = m_persistent.Count();
    } while (m_bPostedWaiting);

    // Removal waits until the passes are over, as taking entries out earlier would shift the
    // indices persistentStart relies on.
    for (CThreadCommand* finished : m_toRemove) {
        size_t at = m_persistent.IndexOf(finished);
        if (at < m_persistent.Count()) m_persistent.RemoveAt(at);
        MemDeleteObject(finished);
    }
    m_toRemove.Clear();
    // Comes after the run, so what the passes took in has executed by now; the remaining
    // persistent commands and late posts are destroyed here.
    if (m_bClearRequested) DeleteAll();
    return m_bReleased;
}

ThreadCommandManager* CreateThreadCommandManager(ZUN::CThreadManager* manager)
{
    auto* commands = MemNew<ThreadCommandManager>();
    if (commands && manager) commands->CopyIdentityFrom(*manager);
    return commands;
}
