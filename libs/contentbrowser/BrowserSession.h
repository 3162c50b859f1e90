// One page's browsing of one category: the items counted so far, their previews loaded as
// the sliding window covers them, and the page's requests run one at a time as operations.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "libs/contentbrowser/ContentSource.h"
#include "libs/contentbrowser/IBrowserOperationCommunication.h"
#include "libs/genericlib/ObjectId.h"
#include "platform/engine/ThreadSync.h"

class BrowserOperation;
class BrowserPreviewContentManagement;
class ContentItem;
class ContentSource;
class CustomOperation;
class IBrowserCustomTask;
class IBrowserUser;
class IContentItemDecorator;
class SlidingWindow;

namespace ZUN {
class CEngine;
}

class BrowserSession : public IBrowserOperationCommunication {
public:
    enum State : int32_t { kIdle = 0, kRunning = 1 };

    // The engine's per-frame sync object of a session: it does no work of its own.
    class Synchronizer : public ZUN::ThreadSync {
    public:
        explicit Synchronizer(BrowserSession* session) : m_pSession(session) {}
        BrowserSession* GetSession() const { return m_pSession; }

    private:
        BrowserSession* m_pSession;
    };

    // The decorator becomes the session's; the user and the source stay their owners'.
    BrowserSession(IBrowserUser* user, const ZUN::CObjectId& category, ContentSource* source,
                   std::unique_ptr<IContentItemDecorator> decorator);
    ~BrowserSession() override;
    BrowserSession(const BrowserSession&) = delete;
    BrowserSession& operator=(const BrowserSession&) = delete;

    // Joins the engine's frame (when there is one) and queues the first count.
    void Attach(ZUN::CEngine* engine);
    void Update(float seconds);
    // Stops the work: a running operation is cancelled, pending ones dropped.
    void Close(bool notify);

    // Page requests: each drops the pending previews and loads first. 0 (null) when nothing
    // was queued.
    uint64_t LoadItem(ContentItem* item);
    uint64_t DeleteItem(ContentItem* item);
    CustomOperation* RunCustomOperation(IBrowserCustomTask* task);
    uint64_t CountAndCreate();

    // From the window's listener.
    void LoadPreviews(int32_t first, int32_t count);
    void ReleasePreviews(int32_t first, int32_t count);
    void ReleasePreview(int32_t index);

    SlidingWindow* GetWindow() const { return m_pWindow.get(); }
    bool IsUser(const IBrowserUser* user) const { return m_pUser == user; }
    // The page is going: nothing more is told to it, not even that the session closed.
    void DetachUser() { m_pUser = nullptr; }
    bool ShouldNotifyOnClose() const { return m_bNotifyOnClose; }
    ContentSource* GetSource() const { return m_pSource; }
    State GetState() const { return m_eState; }
    size_t GetItemCount() const { return m_items.size(); }
    ContentItem* GetItem(int32_t index) const;
    size_t GetPendingCount() const { return m_pending.size(); }
    const BrowserOperation* GetPending(size_t i) const { return i < m_pending.size() ? m_pending[i].get() : nullptr; }
    const BrowserOperation* GetCurrent() const { return m_pCurrent.get(); }

    // IBrowserOperationCommunication
    void OnOperationFinished(uint64_t operationId, const ZUN::CObjectId& result) override;
    void OnItemCreated(uint64_t operationId, int32_t index, std::unique_ptr<ContentItem> item) override;
    void OnItemRemoved(int32_t index) override;
    void OnItemLoaded(int32_t index) override;
    void OnItemData(int32_t index, const void* buffer, uint64_t byteCount) override;
    void OnItemProgress(int32_t index, int32_t value) override;

private:
    uint64_t NextId();
    void CancelForRequest();
    void HandleItemLists();
    bool FindIndex(const ContentItem* item, int32_t* o_index) const;
    bool IsRequestedByEnumeration(int32_t index) const;
    bool IsNeededEnumeration(const BrowserOperation& operation) const;
    void QueueEnumeration(int32_t first, int32_t end);

    State m_eState = kIdle;
    IBrowserUser* m_pUser;
    ZUN::CObjectId m_category;
    std::unique_ptr<IContentItemDecorator> m_pDecorator;
    ContentSource* m_pSource;
    std::map<int32_t, std::unique_ptr<ContentItem>> m_items;
    std::vector<std::unique_ptr<BrowserOperation>> m_pending;
    std::unique_ptr<BrowserOperation> m_pCurrent;
    // A finished operation is kept until the caller that finished it has returned.
    std::vector<std::unique_ptr<BrowserOperation>> m_finished;
    bool m_bNotifyOnClose = true;
    Synchronizer* m_pSynchronizer = nullptr;
    std::vector<ContentItem*> m_released;
    std::vector<std::unique_ptr<ContentItem>> m_removed;
    std::vector<std::unique_ptr<ContentItem>> m_toDestroy;
    IndexedItems m_requestScratch;
    ZUN::CEngine* m_pEngine = nullptr;
    uint64_t m_uiLastId = 0;
    std::unique_ptr<BrowserPreviewContentManagement> m_pListener;
    std::unique_ptr<SlidingWindow> m_pWindow;
};
