/*
 * Runs a photo gallery page on top of PhotoBrowsingController, which supplies the listing, the
 * sliding window and the photo records. Page events and layer messages come in through HandleEvent
 * and OnLayerMessage and move the selection, open or close the full-size view, delete, or start an
 * upload. Opening is asynchronous: OpenBig locks input and asks the browser for the item, and
 * OnItemData later builds the texture and turns the view on. The flags m_bLoading, m_bLockInput,
 * m_bViewingBigPhoto and m_bClosing decide what is accepted meanwhile. Each record owns its
 * BigTexture, which goes back through DropBig.
 */
#include "game/menu/controllers/PictureGalleryController.h"

#include <algorithm>

#include "game/menu/controllers/ControllerFrame.h"
#include "libs/contentbrowser/ContentBrowser.h"
#include "libs/contentbrowser/ContentItem.h"
#include "libs/contentbrowser/SlidingWindow.h"
#include "libs/db/OnlineConfig.h"
#include "libs/network/service/GS_System.h"
#include "libs/widget/NavBarDataView.h"
#include "platform/render/RenderObject.h"
#include "platform/render/TextureFromMemory.h"

// The quoted names are what page bindings look up, so a field may be renamed freely but its string
// may not.
ZUN_METADATA_DEFINE(PictureGalleryController, "PictureGalleryController")
{
    c.NoInstancer();
    c.SavedByDefault(false);
    c.Member("MenuBarQuery", &PictureGalleryController::m_szMenuBarQuery);
    c.Member("InitialFocus", &PictureGalleryController::m_iInitialFocus);
    c.Member("SelectedItem", &PictureGalleryController::m_iSelectedItem);
    c.Member("Loading", &PictureGalleryController::m_bLoading);
    c.Member("LockInput", &PictureGalleryController::m_bLockInput);
    c.Member("ViewingBigPhoto", &PictureGalleryController::m_bViewingBigPhoto);
    c.Member("UpdateCount", &PictureGalleryController::m_bUpdateCount);
}

namespace {

using FrontEnd::EventCase;
using FrontEnd::EventIs;

// The full-size photo's texture, as the previews are made.
constexpr uint32_t kBigUsage = 4;
constexpr uint32_t kBigPool = 3;

// A bar without a button of this name is left as it is.
void ShowButton(Widgets::DataView::NavBarDataView& bar, const char* name, bool visible)
{
    if (Widgets::DataView::Button* button = bar.Buttons.FindButton(name)) {
        button->Visible.Set(visible);
    }
}

} // namespace

// One tally serves every gallery page of the run, so its numbers add up across pages.
PictureGalleryController::Tally& PictureGalleryController::GetTally()
{
    static Tally s_tally;
    return s_tally;
}

PictureGalleryController::PictureGalleryController(Widgets::View* page, ZUN::CXR_MetadataRegistryContext* registry,
                                                   IFSMTransitionHandler* target, CMacroController* owner,
                                                   ContentBrowser* browser)
    : PhotoBrowsingController(page, registry, target, owner, kCategory, browser)
{
    OpenSession();
    if (SlidingWindow* window = Window()) {
        window->SetWrap(true);
        window->SetLoadVisibleFirst(true);
    }
    // While this is set, OpenBig refuses to open a photo.
    m_bLoading = true;
    m_published.Publish(FrontEnd::PublishedNames::kController, this);
    m_published.Publish(kPhotoListName, const_cast<DataView::PhotoList*>(&GetPhotoList()));
    ++GetTally().pages;
}

// This body runs before the base class is destroyed, so the photo list can still be walked here.
PictureGalleryController::~PictureGalleryController()
{
    for (size_t i = 0; i < GetPhotoCount(); ++i)
        DropBig(const_cast<DataView::Photo&>(GetPhotoList().Photo[i]));
}

// The pointer is cleared after the release so that a later drop of the same record cannot give the
// reference back twice.
void PictureGalleryController::DropBig(DataView::Photo& record)
{
    ZUN::ObjectRef::Release(record.BigTexture);
    record.BigTexture = nullptr;
}

void PictureGalleryController::OnActivate()
{
    // The count is not known yet.
    if (Widgets::DataView::NavBarDataView* bar = Widgets::DataView::GetNavBarDataView()) {
        TextLib::TextEntry counter("PHOTO_COUNT", 0);
        counter.SetParamInt(u"num", 0);
        counter.SetParamUInt(u"max", 0);
        bar->Description.GetValue() = counter;
        // The text is written in place through GetValue, so the change has to be flagged by hand.
        bar->Description.SetChanged(true);
    }
    // Called even without photos: it works out the hints and its commit also sends the counter set
    // above.
    OnButtonsChanged();
}

// Writes the counter but does not commit it; callers follow with OnButtonsChanged or CommitNavBar.
void PictureGalleryController::UpdateCounter()
{
    Widgets::DataView::NavBarDataView* bar = Widgets::DataView::GetNavBarDataView();
    if (!bar) return;
    TextLib::TextEntry counter("PHOTO_COUNT", 0);
    // The selection counts from 0 and the counter from 1: index 2 of 12 photos gives num 3 and max
    // 12. An empty gallery gives 0 and 0, whatever the selection holds.
    if (GetPhotoCount() > 0) counter.SetParamUInt(u"num", uint32_t(m_iSelectedItem + 1));
    else counter.SetParamInt(u"num", 0);
    counter.SetParamUInt(u"max", uint32_t(GetPhotoCount()));
    bar->Description.GetValue() = counter;
    bar->Description.SetChanged(true);
}

void PictureGalleryController::CommitNavBar()
{
    if (Widgets::DataView::NavBarDataView* bar = Widgets::DataView::GetNavBarDataView()) bar->CommitChanges();
}

// Works out every hint afresh from the lock, the photo count and the selected record, so it must
// be called after any of these change. With input locked all five hints are hidden.
void PictureGalleryController::OnButtonsChanged()
{
    Widgets::DataView::NavBarDataView* bar = Widgets::DataView::GetNavBarDataView();
    if (!bar) return;
    const bool free = !m_bLockInput;
    const bool any = GetPhotoCount() > 0;
    bool confirm = free && any;
    bool share = free && any;
    // A photo that cannot be read, or is not there yet, can be neither opened nor shared.
    if (DataView::Photo* r = FindRecord(m_iSelectedItem)) {
        confirm = confirm && !r->Corrupted && r->Loaded;
        share = share && !r->Corrupted && r->Loaded;
    }
    ShowButton(*bar, "PCBTN_confirm", confirm);
    ShowButton(*bar, "PCBTN_back", free);
    ShowButton(*bar, "PCBTN_extra1", free && any);
    ShowButton(*bar, "PCBTN_extra2", free);
    ShowButton(*bar, "PCBTN_extra3", share);
    bar->CommitChanges();
}

void PictureGalleryController::OnListingDone()
{
    // Keeps the largest listing of the run: 12 photos on one page and 8 on a later one leave 12.
    GetTally().listed = std::max(GetTally().listed, uint32_t(GetPhotoCount()));
    UpdateCounter();
    OnButtonsChanged();
    CommitNavBar();
}

bool PictureGalleryController::IsOwnOperation(uint64_t operationId) const
{
    return operationId == m_uiPendingDelete || operationId == m_uiPendingBigLoad;
}

// Zero means that nothing is pending. OnItemData needs the big-load id to switch the view on, so
// the id has to stay set until the photo's data has been handled.
void PictureGalleryController::OnOwnOperationDone(uint64_t operationId)
{
    if (operationId == m_uiPendingDelete) m_uiPendingDelete = 0;
    if (operationId == m_uiPendingBigLoad) m_uiPendingBigLoad = 0;
}

// A corrupted photo counts as loaded at full size from the start, because OpenBig and Select never
// request one and no data would come to set the flag.
void PictureGalleryController::OnRecordListed(DataView::Photo& record, const ContentItem& item)
{
    record.BigLoaded = item.IsCorrupted();
}

void PictureGalleryController::OnRecordLoaded(DataView::Photo& record) { record.BigLoaded = record.Corrupted; }

bool PictureGalleryController::LoadedAfterRelease(const ContentItem& item) const { return item.IsLoaded(); }

// Returns the record to its state before loading; corrupted photos keep both loaded flags set, as
// there is nothing to wait for.
void PictureGalleryController::OnRecordsDropped(DataView::Photo& record)
{
    DropBig(record);
    record.Loaded = record.Corrupted;
    record.BigLoaded = record.Corrupted;
}

void PictureGalleryController::OnContentReset()
{
    // The view is closed before the base class handles the reset, since CloseBigView looks up the
    // selected record to release its texture.
    if (m_bViewingBigPhoto) CloseBigView();
    m_bLoading = false;
    PhotoBrowsingController::OnContentReset();
}

// Back only asks the browser to close the session; the page is left here, when the close is
// reported.
void PictureGalleryController::OnSessionClosed() { FrontEnd::FireLabel(*this, "BACK"); }

void PictureGalleryController::HandleEvent(const char* name, const ZUN::GVariant& value)
{
    if (m_bClosing) return;
    if (EventIs(name, "UPDATE_SELECTED_BUTTON", EventCase::kAnyCase)) {
        Select(value.GetInt());
    } else if (EventIs(name, "DELETE_PHOTO_YES", EventCase::kAnyCase)) {
        // Deletion takes two events. This one locks input and starts the operation;
        // "DO_DELETE_PHOTO" then takes the record out of the list and lifts the lock.
        if (FindItem(m_iSelectedItem)) {
            m_bLoading = true;
            m_bLockInput = true;
            OnButtonsChanged();
            DeleteSelected();
            FrontEnd::RefreshPage(*this);
        }
    } else if (EventIs(name, "GOTO_PHOTO", EventCase::kAnyCase)) {
        FrontEnd::PostLayerMessage(*this, "NAVBAR_HIDE", "*");
        FrontEnd::PostLayerMessage(*this, "NAVBAR_DISABLE", "*");
        // OpenBig locked input and a successful OnItemData leaves it locked; this event lifts the
        // lock.
        m_bLockInput = false;
        OnButtonsChanged();
        FrontEnd::RefreshPage(*this);
    } else if (EventIs(name, "MenuBarItemSelected", EventCase::kAnyCase)) {
        OpenBig(value.GetInt());
    } else if (EventIs(name, "DO_DELETE_PHOTO", EventCase::kAnyCase)) {
        RemoveSelectedPhoto();
    } else if (EventIs(name, "GO_BACK_FROM_VIEW", EventCase::kAnyCase)) {
        // Ignored outside the full-size view, where Back would leave the page instead.
        if (m_bViewingBigPhoto) Back();
    } else if (EventIs(name, "GO_BACK", EventCase::kAnyCase)) {
        // The page's own back button: as the layer message.
        Back();
    } else if (EventIs(name, "SHARE_ONLINE", EventCase::kAnyCase)) {
        StartUpload();
    }
}

void PictureGalleryController::OnLayerMessage(const LayerMessage& message)
{
    if (message.message == ZUN::CObjectId("GO_BACK")) Back();
    else if (message.message == ZUN::CObjectId("UPLOAD_PICTURE")) StartUpload();
}

void PictureGalleryController::StartUpload()
{
    // The hints offer sharing only for a readable, loaded photo; without one nothing is asked.
    const ContentItem* item = FindItem(m_iSelectedItem);
    if (!item) return;
    // The name is copied now because Update uses it frames later, when the selection may have
    // moved. A missing name becomes an empty string.
    m_uploadName = item->GetName() ? item->GetName() : "";
    m_pShare->AskUpload();
}

// The dialogs are polled every frame. A "YES" swaps the question for the upload dialog, and that
// dialog's answer is then read here as well; while there is no answer nothing happens.
void PictureGalleryController::Update(float dt)
{
    PhotoBrowsingController::Update(dt);
    if (m_pShare->GetStateIfYes() == PhotoShareDialogs::kUploadRequest) {
        m_pShare->CloseQuestion();
        // A plain upload stores a new photo: no stored one is to be replaced.
        DB::GetOnlineConfig().m_PhotoRecord.SetUploadTarget(false, "");
        m_pShare->ShowUpload(m_uploadName.c_str(), -1);
    }
    const ZUN::CObjectId answer = m_pShare->GetUploadAnswer();
    if (answer == ZUN::CObjectId("OK")) {
        m_pShare->CloseUpload();
    } else if (answer == ZUN::CObjectId("OVERWRITE_IMAGE")) {
        m_pShare->CloseUpload();
        // The name is kept before the label goes: the page the label opens reads it when it
        // is made, which may be at once.
        DB::GetOnlineConfig().m_RemotePictureState.SetName(1, m_uploadName);
        DB::GetOnlineConfig().m_PhotoRecord.SetUploadTarget(true, m_uploadName);
        FrontEnd::FireLabel(*this, "OVERWRITE_IMAGE");
    }
}

void PictureGalleryController::Select(int32_t index)
{
    // The old index is kept to release that photo's texture below.
    const int32_t old = m_iSelectedItem;
    m_iSelectedItem = index;
    if (SlidingWindow* window = Window()) window->MoveTo(index, true);
    UpdateCounter();
    OnButtonsChanged();
    bool refreshed = false;
    if (m_bViewingBigPhoto) {
        // The full-size photo follows the selection: the old one's texture goes, the new
        // one's is asked for.
        DataView::Photo* r = FindRecord(old);
        // Selecting the same photo again keeps its texture. Going from 3 to 4 drops the texture of
        // record 3 and requests item 4, whose data arrives in OnItemData.
        if (r && r->BigLoaded && r->BigTexture && old != index) {
            r->BigJustUnloaded = true;
            DropBig(*r);
            r->BigLoaded = r->Corrupted;
            FrontEnd::RefreshPage(*this);
            // BigJustUnloaded is up for a single refresh, so the page sees it as a one-time
            // signal. The record is looked up again rather than trusting the pointer across the
            // refresh.
            if ((r = FindRecord(old))) r->BigJustUnloaded = false;
            refreshed = true;
        }
        ContentItem* item = FindItem(index);
        // The operation id is not kept: the view is already on, so OnItemData needs no pending id
        // to show this photo.
        if (item && old != index && !item->IsCorrupted())
            if (ContentBrowser* browser = Browser()) browser->LoadItem(item, this);
    }
    // Either path refreshes the page once.
    if (!refreshed) FrontEnd::RefreshPage(*this);
    CommitNavBar();
}

// Only starts the load. The view is not on until OnItemData has a texture, so a failed load never
// shows an empty one.
void PictureGalleryController::OpenBig(int32_t index)
{
    if (m_bViewingBigPhoto || m_bLockInput || m_bLoading) return;
    ContentItem* item = FindItem(index);
    ContentBrowser* browser = Browser();
    if (!item || item->IsCorrupted() || !item->IsLoaded() || !browser) return;
    m_uiPendingBigLoad = browser->LoadItem(item, this);
    m_bLockInput = true;
    OnButtonsChanged();
    FrontEnd::RefreshPage(*this);
}

// Receives the bytes of a loaded item, both for a first opening and for a selection moved within
// the view. A corrupted record, null data, a size of 0 or a failed texture all take the failure
// branch.
void PictureGalleryController::OnItemData(int32_t index, const void* data, uint64_t size)
{
    m_bLoading = false;
    DataView::Photo* r = FindRecord(index);
    if (!r) return;
    ZUN::ITexture* texture = nullptr;
    if (!r->Corrupted && data && size > 0)
        texture = ZUN::CreateTextureFromMemory(GetRenderDevice(), data, size_t(size), r->BigIcon, kBigUsage, kBigPool);
    if (texture) {
        // The old texture goes only once the new one exists, so a failed load leaves the record's
        // texture alone.
        DropBig(*r);
        r->BigTexture = texture;
        // True only for a first opening; moving to another photo within the view does not raise
        // the tally.
        if (m_uiPendingBigLoad != 0 && !m_bViewingBigPhoto) {
            m_bViewingBigPhoto = true;
            ++GetTally().shownFullSize;
        }
        r->BigJustLoaded = true;
        r->BigLoaded = true;
        FrontEnd::RefreshPage(*this);
        if ((r = FindRecord(index))) r->BigJustLoaded = false;
    } else {
        FrontEnd::FireLabel(*this, "LOAD_PHOTO_CONTENT_FAILED");
        // Undoes the lock set by OpenBig, so that the player can go on browsing.
        m_bLockInput = false;
        OnButtonsChanged();
        FrontEnd::RefreshPage(*this);
    }
    if (SlidingWindow* window = Window()) window->MoveTo(m_iSelectedItem, true);
}

// Undoes the nav bar hiding of "GOTO_PHOTO" and releases the selected photo's texture. The page is
// refreshed even when the selected record is gone.
void PictureGalleryController::CloseBigView()
{
    m_bViewingBigPhoto = false;
    FrontEnd::PostLayerMessage(*this, "NAVBAR_SHOW", "*");
    FrontEnd::PostLayerMessage(*this, "NAVBAR_ENABLE", "*");
    if (DataView::Photo* r = FindRecord(m_iSelectedItem)) {
        r->BigLoaded = r->Corrupted;
        r->BigJustUnloaded = true;
        DropBig(*r);
        FrontEnd::RefreshPage(*this);
        if ((r = FindRecord(m_iSelectedItem))) r->BigJustUnloaded = false;
    } else {
        FrontEnd::RefreshPage(*this);
    }
}

void PictureGalleryController::Back()
{
    // With the view open, the first back returns to the list and a second one leaves the page.
    if (m_bViewingBigPhoto && !m_bLoading) {
        CloseBigView();
        return;
    }
    // Layer messages bypass the closing check in HandleEvent, so this one keeps a repeated
    // "GO_BACK" from closing the session twice.
    if (m_bClosing) return;
    if (ContentBrowser* browser = Browser()) browser->CloseSession(this, true);
    // Locked before the hints are worked out, which hides them all while the session closes.
    m_bLockInput = true;
    OnButtonsChanged();
    m_bClosing = true;
    FrontEnd::RefreshPage(*this);
    // A connection made for sharing ends with the page.
    if (GameSpy::CGS_System* system = GameSpy::CGS_System::GetInstance()) system->BeginDisconnect();
}

void PictureGalleryController::RemoveSelectedPhoto()
{
    m_bLockInput = false;
    // The texture is released while the record can still be found; after RemoveSelected the index
    // may name another photo or none.
    if (DataView::Photo* r = FindRecord(m_iSelectedItem)) DropBig(*r);
    if (RemoveSelected()) {
        ++GetTally().deleted;
        UpdateCounter();
        OnButtonsChanged();
        AnnounceCount();
        CommitNavBar();
    }
}
