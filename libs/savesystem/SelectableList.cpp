// The two-lock item list of listings.
#include "libs/savesystem/SelectableList.h"

namespace SaveSystem {

void SelectableList::Begin(size_t expected)
{
    // Wherever both locks are taken, the list lock comes first; the opposite order in another
    // method could deadlock two threads.
    std::lock_guard list(m_listLock);
    std::lock_guard publish(m_publishLock);
    m_bInProgress = true;
    m_pending.reserve(expected);
}

void SelectableList::Commit(std::unique_ptr<SelectableObj> item)
{
    if (!item) return;
    std::lock_guard list(m_listLock);
    m_pending.push_back(std::move(item));
}

void SelectableList::Publish()
{
    std::lock_guard list(m_listLock);
    std::lock_guard publish(m_publishLock);
    if (!m_bInProgress) return;
    for (auto& item : m_pending) m_published.push_back(std::move(item));
    m_pending.clear();
}

void SelectableList::End()
{
    std::lock_guard list(m_listLock);
    std::lock_guard publish(m_publishLock);
    // Publish takes both locks again, which works only because they are recursive. It must run
    // before the flag is cleared: otherwise it would return early and the pending items would be
    // dropped below.
    Publish();
    m_bInProgress = false;
    m_pending.clear();
}

bool SelectableList::IsInProgress() const
{
    std::lock_guard list(m_listLock);
    return m_bInProgress;
}

size_t SelectableList::GetPublishedCount() const
{
    std::lock_guard list(m_listLock);
    return m_published.size();
}

const SelectableObj* SelectableList::PeekPublished(size_t index) const
{
    std::lock_guard list(m_listLock);
    // The pointer outlives the lock, but the list still owns the item: it holds until Take's
    // caller frees the item or the list is destroyed.
    return index < m_published.size() ? m_published[index].get() : nullptr;
}

std::unique_ptr<SelectableObj> SelectableList::Take(size_t index)
{
    std::lock_guard list(m_listLock);
    if (index >= m_published.size()) return nullptr;
    std::unique_ptr<SelectableObj> item = std::move(m_published[index]);
    // Later items move down by one: after Take(1) the former item 2 is at index 1.
    m_published.erase(m_published.begin() + std::ptrdiff_t(index));
    return item;
}

} // namespace SaveSystem
