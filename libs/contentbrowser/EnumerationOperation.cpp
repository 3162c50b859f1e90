// Passing loaded previews on to the session in index order.
#include "libs/contentbrowser/EnumerationOperation.h"

#include <algorithm>

#include "libs/contentbrowser/IBrowserOperationCommunication.h"

EnumerationOperation::EnumerationOperation(ContentSource* source, IBrowserUser* user,
                                           IBrowserOperationCommunication* session, uint64_t id,
                                           const ZUN::CObjectId& category, const IndexedItems& items,
                                           IContentItemDecorator* decorator)
    : BrowserOperation(source, user, session, id), m_category(category), m_pDecorator(decorator)
{
    // Copies the whole request, because the slots of m_requested are the numbering ItemLoaded
    // relies on later.
    m_requested.reserve(std::max<size_t>(32, items.size()));
    m_requested = items;
    m_loaded.reserve(32);
    // An empty request leaves the first index at 0, the same value as a request that starts at
    // index 0.
    if (!m_requested.empty()) m_iFirstIndex = m_requested.front().first;
}

void EnumerationOperation::Start()
{
    if (GetSource()) GetSource()->Enumerate(m_category, m_requested, this);
}

void EnumerationOperation::ItemLoaded(int32_t position)
{
    // The position is a slot in the request, not a session index: with items 40, 41 and 42
    // requested, position 1 queues index 41.
    if (position < 0 || size_t(position) >= m_requested.size()) return;
    m_loaded.push_back(m_requested[size_t(position)].first);
}

bool EnumerationOperation::HasIndex(int32_t index) const
{
    for (const auto& [i, item] : m_requested)
        if (i == index) return true;
    return false;
}

void EnumerationOperation::CollectIndices(std::vector<int32_t>& out) const
{
    for (const auto& [i, item] : m_requested) out.push_back(i);
}

void EnumerationOperation::Deliver()
{
    if (m_loaded.empty()) return;
    // Sorting covers only what arrived since the last delivery: 43 delivered in one update still
    // precedes 42 arriving in the next.
    std::sort(m_loaded.begin(), m_loaded.end());
    if (!IsCancelled() && GetSession())
        for (int32_t index : m_loaded) GetSession()->OnItemLoaded(index);
    // Cleared even when cancelled, so those previews are dropped rather than kept for a later
    // update.
    m_loaded.clear();
}

void EnumerationOperation::Update(float) { Deliver(); }

void EnumerationOperation::Finish(const ZUN::CObjectId& result)
{
    // Ends the operation once; a repeated call changes nothing.
    if (IsFinished()) return;
    Deliver();
    FinishBase(result);
}
