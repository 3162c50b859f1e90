/*
 * Keeps sync objects in a sorted run list and calls one kind of hook on them per pass. Add only
 * queues an object; the next pass or the destructor merges the queue into the run list. During a
 * pass entries are marked rather than erased, and the pass erases and frees them at its end. One
 * mutex guards both lists, but it is not held while hooks or Free run.
 */
#include "platform/engine/ThreadManager.h"

#include <algorithm>

namespace ZUN {

CThreadManager::CThreadManager()
{
    // Identity words of this manager: its address folded into two words, never both 0.
    auto address = reinterpret_cast<uintptr_t>(this);
    m_identity[0] = static_cast<uint32_t>(address);
    // The low bit is forced on, so this word is never 0: a high half of 0x7F12 is stored as
    // 0x7F13.
    m_identity[1] = static_cast<uint32_t>(address >> 32) | 1u;
}

CThreadManager::~CThreadManager()
{
    // Merging the queue first lets the one loop also free objects that never saw a pass.
    TakePending();
    for (Entry& e : m_entries) e.sync->Free();
}

bool CThreadManager::Add(ThreadSync* sync)
{
    if (!sync) return false;
    std::lock_guard<std::mutex> guard(m_lock);
    auto same = [sync](const Entry& e) { return e.sync == sync && !e.removed; };
    if (std::any_of(m_entries.begin(), m_entries.end(), same) ||
        std::any_of(m_pending.begin(), m_pending.end(), same)) {
        return true;
    }
    m_pending.push_back(Entry{sync, m_nextSequence++, false});
    return true;
}

void CThreadManager::Remove(ThreadSync* sync)
{
    if (!sync) return;
    std::vector<ThreadSync*> toFree;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        for (auto it = m_pending.begin(); it != m_pending.end();) {
            if (it->sync == sync) {
                toFree.push_back(it->sync);
                it = m_pending.erase(it);
            } else {
                ++it;
            }
        }
        for (auto it = m_entries.begin(); it != m_entries.end();) {
            if (it->sync != sync || it->removed) {
                ++it;
            } else if (m_bInPass) {
                // RunPass walks this list by index, so erasing here would shift the entries it has
                // yet to visit.
                it->removed = true;
                ++it;
            } else {
                toFree.push_back(it->sync);
                it = m_entries.erase(it);
            }
        }
    }
    // Freed after the lock is dropped, because a destructor that calls back into the manager would
    // deadlock on the non-recursive mutex.
    for (ThreadSync* s : toFree) s->Free();
}

void CThreadManager::TakePending()
{
    std::lock_guard<std::mutex> guard(m_lock);
    if (m_pending.empty()) return;
    m_entries.insert(m_entries.end(), m_pending.begin(), m_pending.end());
    m_pending.clear();
    // Objects added with orders 5, 1, 5 run as second, first, third. Sorting happens only when
    // something was queued, so a changed order waits for the next merge.
    std::stable_sort(m_entries.begin(), m_entries.end(), [](const Entry& a, const Entry& b) {
        return a.sync->GetOrder() != b.sync->GetOrder() ? a.sync->GetOrder() < b.sync->GetOrder()
                                                        : a.sequence < b.sequence;
    });
}

void CThreadManager::RunPass(Pass pass)
{
    TakePending();
    size_t count;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_bInPass = true;
        count = m_entries.size();
    }
    // Entries are only appended (by TakePending, outside a pass) or marked, so indices
    // stay valid while hooks add and remove objects.
    for (size_t i = 0; i < count; ++i) {
        ThreadSync* sync;
        {
            std::lock_guard<std::mutex> guard(m_lock);
            // An earlier hook in this pass may have removed the object.
            if (m_entries[i].removed) continue;
            sync = m_entries[i].sync;
        }
        // The lock is not held here, so a hook can itself call Add or Remove.
        switch (pass) {
        case Pass::kFirst: sync->CallFirst(); break;
        case Pass::kSecond: sync->CallSecond(); break;
        case Pass::kThird:
            if (sync->CallThird()) {
                std::lock_guard<std::mutex> guard(m_lock);
                m_entries[i].removed = true;
            }
            break;
        }
    }
    std::vector<ThreadSync*> toFree;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_bInPass = false;
        for (auto it = m_entries.begin(); it != m_entries.end();) {
            if (it->removed) {
                toFree.push_back(it->sync);
                it = m_entries.erase(it);
            } else {
                ++it;
            }
        }
    }
    for (ThreadSync* s : toFree) s->Free();
}

void CThreadManager::RunFirstHooks() { RunPass(Pass::kFirst); }
void CThreadManager::RunThirdHooks() { RunPass(Pass::kThird); }
void CThreadManager::RunSecondHooks() { RunPass(Pass::kSecond); }

size_t CThreadManager::GetSyncCount()
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_entries.size() + m_pending.size();
}

} // namespace ZUN
