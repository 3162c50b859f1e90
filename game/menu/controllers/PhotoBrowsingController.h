// What the photo pages share over the content browser: a browsing session on one category
// of saved photos, and a bindable photo list kept in step with it (record i describes item
// i of the listing). The saved-photo panel of the photo mode and the picture gallery build
// on it; the differences go through the hooks at the end.
//
// Every photo record changes in one-refresh pulses: a record just loaded, unloaded or
// deleted has its flag set for exactly one page refresh.
#pragma once
#include <cstdint>
#include <utility>
#include <vector>

#include "fsm/ViewController.h"
#include "game/dataviews/PhotoRecords.h"
#include "game/menu/controllers/PublishedNames.h"
#include "libs/contentbrowser/IBrowserUser.h"
#include "libs/genericlib/ObjectId.h"

class ContentBrowser;
class ContentItem;
class SlidingWindow;

namespace ZUN {
class CRenderDevice;
}

class PhotoBrowsingController : public ViewController, public IBrowserUser {
public:
    // The menu bar lists the photo records.
    static constexpr const char* kMenuBarQuery = "Controller.PhotoList/Photo";
    static constexpr const char* kPhotoListName = "Controller.PhotoList";

    // The device the photos' previews are made on, set by the application once its engine
    // is up (null: none, and the previews are left out).
    static void SetRenderDevice(ZUN::CRenderDevice* device);
    static ZUN::CRenderDevice* GetRenderDevice();

    // `browser` is the content browser to browse with (null: the game's one).
    PhotoBrowsingController(Widgets::View* page, ZUN::CXR_MetadataRegistryContext* registry,
                            IFSMTransitionHandler* target, CMacroController* owner, const char* category,
                            ContentBrowser* browser);
    // Destroys the records; the browser no longer calls this page afterwards.
    ~PhotoBrowsingController() override;

    // The browser's calls.
    void OnContentReset() override;
    void OnOperationFinished(uint64_t operationId, const ZUN::CObjectId& result) override;
    void OnOperationStarted(uint64_t operationId) override;
    void OnItemCreated(int32_t index, ContentItem* item) override;
    void OnItemReleased(int32_t index) override;
    void OnItemReady(int32_t index) override;
    void OnItemRemoved(int32_t index) override;

    const DataView::PhotoList& GetPhotoList() const { return m_photos; }
    size_t GetPhotoCount() const { return m_photos.Photo.Count(); }
    // The content item of an index, or null.
    ContentItem* FindItem(int32_t index) const;
    size_t GetItemCount() const { return m_items.size(); }
    int32_t GetSelectedItem() const { return m_iSelectedItem; }
    bool IsLoading() const { return m_bLoading; }
    bool IsInputLocked() const { return m_bLockInput; }
    bool IsListing() const { return m_bListing; }
    bool HasSession() const { return m_bAttached; }
    bool IsClosing() const { return m_bClosing; }
    uint64_t GetPendingDelete() const { return m_uiPendingDelete; }
    const ZUN::CObjectId& GetCategory() const { return m_category; }

protected:
    // Opens the session with a photo decorator; the window releases before it loads.
    void OpenSession();
    ContentBrowser* Browser() const;
    // The session's window; null without a live session.
    SlidingWindow* Window() const;
    DataView::Photo* FindRecord(int32_t index);
    // Asks the browser to delete the selected photo; false when no item is selected.
    bool DeleteSelected();
    // Takes the selected photo's record and item out, the items after it moving down;
    // false when no item is selected.
    bool RemoveSelected();
    // The count changed: the window takes it and moves to the selection, the page reads
    // the count in one pulse.
    void AnnounceCount();

    // Hooks of the pages.
    virtual void OnButtonsChanged() {}
    virtual void OnListingDone() {}
    // Whether an operation is one the page waits for (a delete here).
    virtual bool IsOwnOperation(uint64_t operationId) const { return operationId == m_uiPendingDelete; }
    virtual void OnOwnOperationDone(uint64_t operationId);
    // What a record takes from its item beyond the shared fields.
    virtual void OnRecordListed(DataView::Photo& record, const ContentItem& item) {}
    virtual void OnRecordLoaded(DataView::Photo& record) {}
    // Whether an unloaded record stays loaded (the gallery asks the item).
    virtual bool LoadedAfterRelease(const ContentItem& item) const { return false; }
    virtual void OnRecordsDropped(DataView::Photo& record);

    const char* m_szMenuBarQuery = kMenuBarQuery;
    bool m_bLoading = true;
    bool m_bUpdateCount = false;
    bool m_bLockInput = true;
    int32_t m_iSelectedItem = 0;
    int32_t m_iInitialFocus = -1;
    bool m_bListing = true;
    bool m_bAttached = false;
    bool m_bClosing = false;
    uint64_t m_uiPendingDelete = 0;
    FrontEnd::PublishedNames m_published;

private:
    void ClearRecords();

    ContentBrowser* m_pBrowser;
    ZUN::CObjectId m_category;
    // By item index, sorted.
    std::vector<std::pair<int32_t, ContentItem*>> m_items;
    DataView::PhotoList m_photos;
};
