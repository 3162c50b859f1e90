// A page's browsing session: operations in turn, items by index, previews as the window
// covers them, and recovery when the stored content changes underneath.
#include "libs/contentbrowser/BrowserSession.h"

#include <algorithm>

#include "libs/contentbrowser/BrowserPreviewContentManagement.h"
#include "libs/contentbrowser/BrowserResults.h"
#include "libs/contentbrowser/ContentCategory.h"
#include "libs/contentbrowser/ContentItem.h"
#include "libs/contentbrowser/CountAndCreateOperation.h"
#include "libs/contentbrowser/CustomOperation.h"
#include "libs/contentbrowser/DeleteOperation.h"
#include "libs/contentbrowser/EnumerationOperation.h"
#include "libs/contentbrowser/IBrowserUser.h"
#include "libs/contentbrowser/IContentItemDecorator.h"
#include "libs/contentbrowser/LoadingOperation.h"
#include "libs/contentbrowser/SlidingWindow.h"
#include "libs/genericlib/Memory.h"
#include "libs/genericlib/Random.h"
#include "platform/engine/ThreadManager.h"
#include "platform/render/Engine.h"

// Queues requests as operations and runs them one at a time: Update starts the front one when the
// session is idle and the source is not busy, and the operation answers through the On...
// callbacks, which change the item map and tell the page. Items and operations that may still be
// in use further up the call stack are parked in m_released, m_removed, m_toDestroy and
// m_finished, which Update empties at its end. Window movements arrive through the listener and
// become preview requests or releases. Attach queues the first count, which fills the map.
BrowserSession::BrowserSession(IBrowserUser* user, const ZUN::CObjectId& category, ContentSource* source,
                               std::unique_ptr<IContentItemDecorator> decorator)
    : m_pUser(user), m_category(category), m_pDecorator(std::move(decorator)), m_pSource(source)
{
    m_released.reserve(64);
    m_removed.reserve(4);
    m_toDestroy.reserve(100);
    m_pending.reserve(8);
    m_finished.reserve(2);
    m_requestScratch.reserve(32);
    m_pListener = std::make_unique<BrowserPreviewContentManagement>(this);
    m_pWindow = std::make_unique<SlidingWindow>();
    m_pWindow->InitWithListener(m_pListener.get());
    if (const ContentCategory* c = m_pSource ? m_pSource->FindCategory(category) : nullptr) {
        const ContentCategory::PoolConfig& pool = c->GetPoolConfig();
        m_pWindow->SetGeometry(pool.windowSize, pool.stepSize, pool.backwardBuffer, pool.forwardBuffer);
    }
}

BrowserSession::~BrowserSession()
{
    // Told while the items still exist; after DetachUser neither this nor the release notices
    // below are sent.
    if (m_bNotifyOnClose && m_pUser) m_pUser->OnSessionClosed();
    HandleItemLists();
    if (m_pSynchronizer) {
        // The manager frees the synchroniser.
        if (m_pEngine && m_pEngine->GetThreadManager()) m_pEngine->GetThreadManager()->Remove(m_pSynchronizer);
        m_pSynchronizer = nullptr;
    }
    // The window was given the listener as a raw pointer, so it goes first.
    m_pWindow.reset();
    m_pListener.reset();
    for (auto& [index, item] : m_items) item->Unload();
    m_items.clear();
    m_pending.clear();
    // A page's custom task that never finished leaves its operation here.
    m_pCurrent.reset();
    m_finished.clear();
    if (m_pSource) m_pSource->OnSessionClosed();
    // Last, because enumerations were given a raw pointer to it and must be gone by now.
    m_pDecorator.reset();
}

void BrowserSession::Attach(ZUN::CEngine* engine)
{
    m_pEngine = engine;
    if (engine && engine->GetThreadManager()) {
        // Add hands the object to the thread manager; the pointer is kept so that the destructor
        // can remove it.
        m_pSynchronizer = MemNew<Synchronizer>(this);
        if (m_pSynchronizer) {
            m_pSynchronizer->CopyIdentityFrom(*engine->GetThreadManager());
            engine->GetThreadManager()->Add(m_pSynchronizer);
        }
    }
    CountAndCreate();
}

uint64_t BrowserSession::NextId()
{
    // A random start, then counting up: two requests in one clock tick still differ, and 0
    // stays the answer "nothing queued".
    if (m_uiLastId == 0) m_uiLastId = MakeRandomSeed();
    ++m_uiLastId;
    // Counting past the largest 64-bit value gives 0, which would read as nothing queued, so the
    // ids go on from 1.
    if (m_uiLastId == 0) m_uiLastId = 1;
    return m_uiLastId;
}

void BrowserSession::Update(float seconds)
{
    // At most one operation starts per call: a request queued behind one that finishes at once
    // waits for the next Update.
    if (m_eState == kIdle && !m_pending.empty() && m_pSource && !m_pSource->IsBusy()) {
        m_eState = kRunning;
        m_pCurrent = std::move(m_pending.front());
        m_pending.erase(m_pending.begin());
        BrowserOperation* operation = m_pCurrent.get();
        if (m_pUser) m_pUser->OnOperationStarted(operation->GetId());
        operation->Start(); // may finish at once
    }
    // An operation that finished inside Start has moved to m_finished and left m_pCurrent null, so
    // it gets no Update.
    if (m_eState == kRunning && m_pCurrent) m_pCurrent->Update(seconds);
    HandleItemLists();
    m_finished.clear();
}

// Released items keep their place in the map and lose their preview; removed ones are destroyed.
// The released list goes first because its raw pointers may name items now held in m_removed or
// m_toDestroy, and freeing those earlier would leave it dangling.
void BrowserSession::HandleItemLists()
{
    for (size_t i = 0; i < m_released.size(); ++i) {
        ContentItem* item = m_released[i];
        item->Unload();
        int32_t index = 0;
        if (FindIndex(item, &index) && m_pUser) m_pUser->OnItemReleased(index);
    }
    m_released.clear();
    for (auto& item : m_removed) m_toDestroy.push_back(std::move(item));
    m_removed.clear();
    for (auto& item : m_toDestroy) item->Unload();
    m_toDestroy.clear();
}

void BrowserSession::Close(bool notify)
{
    m_bNotifyOnClose = notify;
    // The running operation stays in m_pCurrent until it finishes; being cancelled, its finish is
    // not reported to the page.
    if (m_pCurrent) m_pCurrent->Cancel();
    m_pending.clear();
}

bool BrowserSession::FindIndex(const ContentItem* item, int32_t* o_index) const
{
    for (const auto& [index, stored] : m_items) {
        if (stored.get() == item) {
            *o_index = index;
            return true;
        }
    }
    return false;
}

ContentItem* BrowserSession::GetItem(int32_t index) const
{
    auto it = m_items.find(index);
    return it == m_items.end() ? nullptr : it->second.get();
}

void BrowserSession::CancelForRequest()
{
    auto retired = [](const BrowserOperation& op) {
        return op.IsOfType(EnumerationOperation::kType) || op.IsOfType(BrowserOperation::kType);
    };
    std::erase_if(m_pending, [&](const std::unique_ptr<BrowserOperation>& op) { return retired(*op); });
    // The running operation is not erased but marked stale, so it still ends through
    // OnOperationFinished. The IsStale test avoids aborting the source a second time.
    if (m_pCurrent && !m_pCurrent->IsStale() && retired(*m_pCurrent)) m_pCurrent->MarkStale();
}

uint64_t BrowserSession::LoadItem(ContentItem* item)
{
    CancelForRequest();
    int32_t index = 0;
    if (!item || !FindIndex(item, &index)) return 0;
    const uint64_t id = NextId();
    m_pending.push_back(std::make_unique<LoadingOperation>(m_pSource, m_pUser, this, id, m_category, item, index));
    return id;
}

uint64_t BrowserSession::DeleteItem(ContentItem* item)
{
    // A null item returns before the cancel and leaves queued previews alone; an item missing from
    // the map returns after it.
    if (!item) return 0;
    CancelForRequest();
    int32_t index = 0;
    if (!FindIndex(item, &index)) return 0;
    const uint64_t id = NextId();
    m_pending.push_back(std::make_unique<DeleteOperation>(m_pSource, m_pUser, this, id, m_category, item, index));
    return id;
}

// The returned pointer is borrowed: the session destroys the operation after its finish, or
// earlier when Close or a source reset clears the queue.
CustomOperation* BrowserSession::RunCustomOperation(IBrowserCustomTask* task)
{
    CancelForRequest();
    auto operation = std::make_unique<CustomOperation>(m_pSource, m_pUser, this, NextId(), task);
    CustomOperation* raw = operation.get();
    m_pending.push_back(std::move(operation));
    return raw;
}

uint64_t BrowserSession::CountAndCreate()
{
    const uint64_t id = NextId();
    m_pending.push_back(std::make_unique<CountAndCreateOperation>(m_pSource, m_pUser, this, id, m_category));
    return id;
}

bool BrowserSession::IsRequestedByEnumeration(int32_t index) const
{
    auto requests = [index](const BrowserOperation* op) {
        // Cancelled and stale requests do not count, so their items can be asked for again. The
        // type test must come before the cast.
        if (!op || !op->IsOfType(EnumerationOperation::kType) || op->IsCancelled() || op->IsStale()) return false;
        return static_cast<const EnumerationOperation*>(op)->HasIndex(index);
    };
    if (requests(m_pCurrent.get())) return true;
    for (const auto& op : m_pending)
        if (requests(op.get())) return true;
    return false;
}

bool BrowserSession::IsNeededEnumeration(const BrowserOperation& operation) const
{
    const auto& enumeration = static_cast<const EnumerationOperation&>(operation);
    for (const auto& [index, item] : enumeration.GetRequested()) {
        const ContentItem* stored = GetItem(index);
        // One unloaded item still under the window keeps the whole request, even if its other
        // items have left the window.
        if (stored && !stored->IsLoaded() && m_pWindow->IsCovered(index)) return true;
    }
    return false;
}

void BrowserSession::LoadPreviews(int32_t first, int32_t count)
{
    if (count <= 0) return;
    // 64-bit, so first + count cannot overflow near the int32_t limit.
    const int64_t end = int64_t(first) + count;
    bool allLoaded = true;
    for (int64_t i = first; i < end && allLoaded; ++i) {
        const ContentItem* item = GetItem(int32_t(i));
        // An index without an item counts as not loaded, so it prevents the early return.
        allLoaded = item && item->IsLoaded();
    }
    if (allLoaded) return;

    std::erase_if(m_pending, [&](const std::unique_ptr<BrowserOperation>& op) {
        return op->IsOfType(EnumerationOperation::kType) && !op->IsCancelled() && !op->IsStale() &&
               !IsNeededEnumeration(*op);
    });
    if (m_pCurrent && m_pCurrent->IsOfType(EnumerationOperation::kType) && !m_pCurrent->IsCancelled() &&
        !m_pCurrent->IsStale() && !IsNeededEnumeration(*m_pCurrent))
        m_pCurrent->MarkStale();

    // Runs of consecutive items that need a preview and nobody asked for yet.
    auto missing = [&](int64_t i) {
        const ContentItem* item = GetItem(int32_t(i));
        return item && !item->IsLoaded() && !item->IsCorrupted() && !IsRequestedByEnumeration(int32_t(i));
    };
    // With items 0 to 7 present and 0, 1 and 5 loaded, LoadPreviews(0, 8) queues [2, 5) and [6,
    // 8). Corrupted or already requested items split a run in the same way.
    int64_t i = first;
    while (i < end) {
        while (i < end && !missing(i)) ++i;
        if (i >= end) break;
        const int64_t runStart = i;
        while (i < end && missing(i)) ++i;
        QueueEnumeration(int32_t(runStart), int32_t(i));
    }
}

void BrowserSession::QueueEnumeration(int32_t first, int32_t end)
{
    m_requestScratch.clear();
    for (int32_t i = first; i < end; ++i)
        if (ContentItem* item = GetItem(i)) m_requestScratch.emplace_back(i, item);
    if (m_requestScratch.empty()) return;
    m_pending.push_back(std::make_unique<EnumerationOperation>(m_pSource, m_pUser, this, NextId(), m_category,
                                                               m_requestScratch, m_pDecorator.get()));
}

void BrowserSession::ReleasePreviews(int32_t first, int32_t count)
{
    for (int64_t i = first; i < int64_t(first) + count; ++i) ReleasePreview(int32_t(i));
}

void BrowserSession::ReleasePreview(int32_t index)
{
    ContentItem* item = GetItem(index);
    if (!item || !item->IsLoaded()) return;
    // Listed once, so one pass of HandleItemLists gives the page a single release notice per item.
    if (std::find(m_released.begin(), m_released.end(), item) == m_released.end()) m_released.push_back(item);
}

void BrowserSession::OnOperationFinished(uint64_t operationId, const ZUN::CObjectId& result)
{
    if (m_pCurrent && m_pCurrent->GetId() == operationId) {
        if (!m_pCurrent->IsCancelled()) {
            if (result == BrowserResults::kSourceInvalid) {
                // Moved, not destroyed: the finishing operation is still on the stack, and
                // m_released may still point at these items.
                for (auto& [index, item] : m_items) m_toDestroy.push_back(std::move(item));
                m_items.clear();
                m_pending.clear();
                if (m_pUser) {
                    m_pUser->OnOperationFinished(operationId, BrowserResults::kStop);
                    m_pUser->OnContentReset();
                }
                // Comes after the queue is cleared, or the new count would be dropped with it.
                CountAndCreate();
            } else if (m_pUser) {
                m_pUser->OnOperationFinished(operationId, result);
            }
        }
        // Kept until the frame's update ends: the caller is still inside the operation.
        m_finished.push_back(std::move(m_pCurrent));
    }
    m_eState = kIdle;
}

void BrowserSession::OnItemCreated(uint64_t operationId, int32_t index, std::unique_ptr<ContentItem> item)
{
    // An item for another operation or a taken index is not kept: it goes with `item`.
    if (!item || index < 0 || !m_pCurrent || m_pCurrent->GetId() != operationId) return;
    // A taken index is left untouched; a new slot holds null until the item moves in, before the
    // page is told.
    auto [it, inserted] = m_items.try_emplace(index);
    if (!inserted) return;
    it->second = std::move(item);
    if (m_pUser) m_pUser->OnItemCreated(index, it->second.get());
}

void BrowserSession::OnItemRemoved(int32_t index)
{
    auto it = m_items.find(index);
    if (it != m_items.end()) {
        // Kept alive until HandleItemLists, since operations and m_released may still hold its raw
        // pointer.
        m_removed.push_back(std::move(it->second));
        it = m_items.erase(it);
        // Every item behind moves down one place.
        while (it != m_items.end()) {
            // Removing 1 from keys 0 to 3 leaves 0, 2, 3; then 2 becomes 1 and 3 becomes 2. Going
            // upwards, the lower key is free each time, and it++ steps on before extract
            // invalidates the iterator.
            auto node = m_items.extract(it++);
            --node.key();
            m_items.insert(std::move(node));
        }
        // Queued preview requests name items by their old places and may name the removed
        // one: they go, and the window asks again when the page moves it.
        std::erase_if(m_pending, [](const std::unique_ptr<BrowserOperation>& op) {
            return op->IsOfType(EnumerationOperation::kType);
        });
    }
    if (m_pUser) m_pUser->OnItemRemoved(index);
}

void BrowserSession::OnItemLoaded(int32_t index)
{
    // The window may have moved on during the load; such an item is listed for unloading and the
    // page is not told it is ready.
    if (m_pWindow->IsCovered(index)) {
        if (m_pUser) m_pUser->OnItemReady(index);
    } else {
        ReleasePreview(index);
    }
}

void BrowserSession::OnItemData(int32_t index, const void* buffer, uint64_t byteCount)
{
    if (m_pUser) m_pUser->OnItemData(index, buffer, byteCount);
}

void BrowserSession::OnItemProgress(int32_t index, int32_t value)
{
    if (m_pUser) m_pUser->OnItemProgress(index, value);
}
