/*
 * Keeps a page's photo list in step with a content browser session. The browser's callbacks feed
 * two parallel stores, the sorted index-to-item pairs and the bindable records, and a record is
 * only handed out when both know its index. OpenSession starts the flow, OnItemCreated fills the
 * stores, and the first operation to finish while m_bListing is set ends the listing and gives the
 * window its count. Later callbacks change one record, refresh the page, then drop the one-refresh
 * flag. Removing a photo takes RemoveSelected first and AnnounceCount after it.
 */
#include "game/menu/controllers/PhotoBrowsingController.h"

#include <algorithm>
#include <cstdio>
#include <memory>

#include "game/menu/controllers/ControllerFrame.h"
#include "libs/contentbrowser/BrowserResults.h"
#include "libs/contentbrowser/ContentBrowser.h"
#include "libs/contentbrowser/ContentItem.h"
#include "libs/contentbrowser/PhotoContentDecorator.h"
#include "libs/contentbrowser/PictureContent.h"
#include "libs/contentbrowser/SlidingWindow.h"

namespace {

// Shared by all photo pages and read when a session opens, so it has to be set before OpenSession.
ZUN::CRenderDevice* s_pRenderDevice = nullptr;

// The list grows to twice its count, at least 16 records.
constexpr size_t kMinimumCapacity = 16;

// Gives the first entry whose index is not below the one asked for. That is also the insertion
// point that keeps the list sorted, so callers must still compare the index before taking it as a
// match.
auto Lower(std::vector<std::pair<int32_t, ContentItem*>>& items, int32_t index)
{
    return std::lower_bound(items.begin(), items.end(), index,
                            [](const std::pair<int32_t, ContentItem*>& e, int32_t i) { return e.first < i; });
}

// The image names come from the index: item 3 gets "PhotoGallery_IMG_3" and "PhotoViewImage_3".
// The "UNDEF" texts stand until OnItemReady copies the picture's own.
DataView::Photo MakeRecord(int32_t index, const ContentItem& item)
{
    DataView::Photo r;
    std::snprintf(r.Icon, sizeof(r.Icon), "PhotoGallery_IMG_%u", unsigned(index));
    std::snprintf(r.BigIcon, sizeof(r.BigIcon), "PhotoViewImage_%u", unsigned(index));
    r.Key = ZUN::CObjectId(item.GetName());
    r.Loaded = item.IsLoaded();
    r.RallyName = TextLib::TextEntry("UNDEF", 0);
    r.DriverName = TextLib::TextEntry("UNDEF", 0);
    r.Date = TextLib::TextEntry("UNDEF", 0);
    r.CorruptedText = TextLib::TextEntry("PHOTO_CORRUPTED", 0);
    r.Corrupted = item.IsCorrupted();
    return r;
}

} // namespace

void PhotoBrowsingController::SetRenderDevice(ZUN::CRenderDevice* device) { s_pRenderDevice = device; }

ZUN::CRenderDevice* PhotoBrowsingController::GetRenderDevice() { return s_pRenderDevice; }

PhotoBrowsingController::PhotoBrowsingController(Widgets::View* page, ZUN::CXR_MetadataRegistryContext* registry,
                                                 IFSMTransitionHandler* target, CMacroController* owner,
                                                 const char* category, ContentBrowser* browser)
    : ViewController(page, registry, target, owner), m_published(registry), m_pBrowser(browser), m_category(category)
{
}

PhotoBrowsingController::~PhotoBrowsingController()
{
    // The published names are withdrawn while the object is still whole, before its records are
    // cleared.
    m_published.UnpublishAll();
    // A session still open (or still ending after the page closed it) must not call a page
    // that is gone.
    if (ContentBrowser* browser = Browser()) browser->ForgetUser(this);
    ClearRecords();
}

ContentBrowser* PhotoBrowsingController::Browser() const
{
    return m_pBrowser ? m_pBrowser : ContentBrowser::GetInstance();
}

SlidingWindow* PhotoBrowsingController::Window() const
{
    ContentBrowser* browser = Browser();
    return m_bAttached && browser ? browser->GetWindow(this) : nullptr;
}

void PhotoBrowsingController::OpenSession()
{
    ContentBrowser* browser = Browser();
    if (!browser) return;
    // Set before the browser is called, because Window() answers null without it, both just below
    // and in any callback that arrives during the opening.
    m_bAttached = true;
    browser->OpenSession(this, m_category, std::make_unique<PhotoContentDecorator>(s_pRenderDevice));
    if (SlidingWindow* window = Window()) window->SetLoadBeforeRelease(false);
}

ContentItem* PhotoBrowsingController::FindItem(int32_t index) const
{
    // The cast only lets the shared search be used from a const method; nothing is written through
    // it.
    auto& items = const_cast<std::vector<std::pair<int32_t, ContentItem*>>&>(m_items);
    auto it = Lower(items, index);
    return it != items.end() && it->first == index ? it->second : nullptr;
}

DataView::Photo* PhotoBrowsingController::FindRecord(int32_t index)
{
    // The sign is tested before the cast, since a negative index would turn into a huge size_t.
    if (!FindItem(index) || index < 0 || size_t(index) >= m_photos.Photo.Count()) return nullptr;
    return &m_photos.Photo[size_t(index)];
}

void PhotoBrowsingController::OnItemCreated(int32_t index, ContentItem* item)
{
    // Records are addressed by item index: an index already listed takes the new item in
    // place, and one that would leave a gap is not listed (no record could describe it).
    if (!item || index < 0 || size_t(index) > m_photos.Photo.Count()) return;
    DataView::Photo record = MakeRecord(index, *item);
    OnRecordListed(record, *item);
    if (size_t(index) < m_photos.Photo.Count()) {
        m_photos.Photo[size_t(index)] = std::move(record);
    } else {
        ZUN::CGrowableArray<DataView::Photo>& list = m_photos.Photo;
        // Grows only when full: an empty list reserves 16 records, a full one of 16 reserves 32. A
        // failed growth returns before m_items is touched, so a new item is never listed without
        // its record.
        if (list.Count() == list.Capacity() && !list.Reserve(std::max(kMinimumCapacity, 2 * list.Count()))) return;
        if (!list.PushBack(std::move(record))) return;
    }
    auto it = Lower(m_items, index);
    if (it != m_items.end() && it->first == index) it->second = item;
    else m_items.insert(it, {index, item});
}

void PhotoBrowsingController::OnItemReady(int32_t index)
{
    DataView::Photo* r = FindRecord(index);
    if (!r) return;
    ContentItem* item = FindItem(index);
    r->JustLoaded = true;
    r->Loaded = true;
    r->Corrupted = item->IsCorrupted();
    // An exact type match. Other kinds of item get the flags above but no preview or texts.
    if (item->GetTypeDescriptor() == &PictureContent::kType) {
        const auto* picture = static_cast<const PictureContent*>(item);
        r->Preview = picture->GetTexture(0);
        // The order is that of the picture's text entries: 0 date, 1 driver, 2 rally, 3 car. A
        // missing entry leaves the field as it was.
        TextLib::TextEntry* fields[] = {&r->Date, &r->DriverName, &r->RallyName, &r->CarName};
        for (size_t i = 0; i < 4; ++i)
            if (const TextLib::TextEntry* text = picture->GetTextEntry(i)) *fields[i] = *text;
    }
    OnRecordLoaded(*r);
    OnButtonsChanged();
    FrontEnd::RefreshPage(*this);
    // Looked up again because the refresh runs page code; if the list changed meanwhile, the old
    // pointer could dangle.
    r = FindRecord(index);
    if (r) r->JustLoaded = false;
}

void PhotoBrowsingController::OnItemReleased(int32_t index)
{
    DataView::Photo* r = FindRecord(index);
    if (!r) return;
    r->JustUnloaded = true;
    r->Preview = nullptr;
    r->Loaded = LoadedAfterRelease(*FindItem(index));
    OnButtonsChanged();
    FrontEnd::RefreshPage(*this);
    if ((r = FindRecord(index))) r->JustUnloaded = false;
}

// Only pulses the flag and ends the loading state. The record itself stays until RemoveSelected
// takes it out.
void PhotoBrowsingController::OnItemRemoved(int32_t index)
{
    if (DataView::Photo* r = FindRecord(index)) {
        r->JustDeleted = true;
        FrontEnd::RefreshPage(*this);
        if ((r = FindRecord(index))) r->JustDeleted = false;
    }
    m_bLoading = false;
}

void PhotoBrowsingController::OnOperationStarted(uint64_t operationId)
{
    // Id 0 is excluded because m_uiPendingDelete is 0 when no delete is pending, and would
    // otherwise match. A loading state already on is kept.
    m_bLoading = m_bLoading || m_bListing || (operationId != 0 && IsOwnOperation(operationId));
    if (m_bLoading) FrontEnd::RefreshPage(*this);
}

void PhotoBrowsingController::OnOperationFinished(uint64_t operationId, const ZUN::CObjectId& result)
{
    if (result == BrowserResults::kStop || result == BrowserResults::kExit) {
        // Noted before the flags are cleared, so the page is refreshed only if one of them was
        // really on.
        const bool changed = m_bLoading || m_bLockInput;
        m_bLoading = false;
        m_bLockInput = false;
        OnButtonsChanged();
        if (changed) FrontEnd::RefreshPage(*this);
    }
    if (m_bListing) {
        if (SlidingWindow* window = Window()) {
            window->SetItemCount(uint32_t(GetPhotoCount()));
            window->MoveTo(m_iSelectedItem, true);
        }
        m_bListing = false;
        m_bLockInput = false;
        m_bLoading = false;
        // Runs with the flags already cleared and before the refresh, so what a page sets here
        // shows in that same refresh.
        OnListingDone();
        m_bUpdateCount = true;
        FrontEnd::RefreshPage(*this);
        m_bUpdateCount = false;
    }
    if (operationId != 0 && IsOwnOperation(operationId)) OnOwnOperationDone(operationId);
}

void PhotoBrowsingController::OnOwnOperationDone(uint64_t operationId)
{
    if (operationId == m_uiPendingDelete) m_uiPendingDelete = 0;
}

void PhotoBrowsingController::OnRecordsDropped(DataView::Photo& record)
{
    record.Loaded = false;
    record.BigLoaded = false;
}

// Refreshes twice: first with the records still present, flagged as unloaded and stripped of their
// textures, so the page can let go of them; then with the list empty. Setting m_bListing makes the
// next finished operation count as the end of a new listing.
void PhotoBrowsingController::OnContentReset()
{
    for (DataView::Photo& r : m_photos.Photo) {
        r.JustUnloaded = true;
        r.BigJustUnloaded = true;
        r.Preview = nullptr;
        r.BigTexture = nullptr;
        OnRecordsDropped(r);
    }
    FrontEnd::RefreshPage(*this);
    m_bListing = true;
    ClearRecords();
    if (SlidingWindow* window = Window()) window->RecomputeRange();
    OnButtonsChanged();
    FrontEnd::RefreshPage(*this);
}

void PhotoBrowsingController::ClearRecords()
{
    // The pairs hold plain pointers, so clearing them deletes no content item.
    m_items.clear();
    m_photos.Photo = ZUN::CGrowableArray<DataView::Photo>();
}

bool PhotoBrowsingController::DeleteSelected()
{
    ContentItem* item = FindItem(m_iSelectedItem);
    ContentBrowser* browser = Browser();
    if (!item || !browser) return false;
    m_uiPendingDelete = browser->DeleteItem(item, this);
    return true;
}

// Both stores must shift together. With items 0 to 3 and 1 selected, entry 1 goes, 2 and 3 become
// 1 and 2, and the record array closes the same gap. The selection keeps its number and so names
// the following photo, or nothing if the last one went.
bool PhotoBrowsingController::RemoveSelected()
{
    auto it = Lower(m_items, m_iSelectedItem);
    if (it == m_items.end() || it->first != m_iSelectedItem) return false;
    it = m_items.erase(it);
    for (; it != m_items.end(); ++it) --it->first;
    m_photos.Photo.RemoveAt(size_t(m_iSelectedItem));
    return true;
}

void PhotoBrowsingController::AnnounceCount()
{
    if (SlidingWindow* window = Window()) {
        window->SetItemCount(uint32_t(GetPhotoCount()));
        window->MoveTo(m_iSelectedItem, true);
    }
    m_bUpdateCount = true;
    FrontEnd::RefreshPage(*this);
    m_bUpdateCount = false;
}
