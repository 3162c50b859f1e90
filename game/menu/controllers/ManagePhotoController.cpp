/*
 * Runs the saved-photo panel as a small state machine. Layer messages show it and open its
 * browsing session, page events move the selection, delete photos and leave, and the closing of
 * the session resets it for the next showing. A delete takes two events: one starts it and locks
 * the input, the other unlocks the input and takes the photo out of the list.
 */
#include "game/menu/controllers/ManagePhotoController.h"

#include <algorithm>

#include "game/menu/controllers/ControllerFrame.h"
#include "game/menu/controllers/FrontEndIds.h"
#include "libs/contentbrowser/ContentBrowser.h"
#include "libs/contentbrowser/SlidingWindow.h"

ZUN_METADATA_DEFINE(ManagePhotoController, "ManagePhotoController")
{
    c.NoInstancer();
    c.SavedByDefault(false);
    c.Member("MenuBarQuery", &ManagePhotoController::m_szMenuBarQuery);
    c.Member("Loading", &ManagePhotoController::m_bLoading);
    c.Member("UpdateCount", &ManagePhotoController::m_bUpdateCount);
    c.Member("LockInput", &ManagePhotoController::m_bLockInput);
    c.Member("Enabled", &ManagePhotoController::m_bEnabled);
    c.Member("Visible", &ManagePhotoController::m_bVisible);
    c.Member("SelectedItem", &ManagePhotoController::m_iSelectedItem);
    c.Member("InitialFocus", &ManagePhotoController::m_iInitialFocus);
}

namespace {
using FrontEnd::EventCase;
using FrontEnd::EventIs;
} // namespace

ManagePhotoController::ManagePhotoController(Widgets::View* page, ZUN::CXR_MetadataRegistryContext* registry,
                                             IFSMTransitionHandler* target, CMacroController* owner,
                                             ContentBrowser* browser)
    : PhotoBrowsingController(page, registry, target, owner, kCategory, browser)
{
    m_published.Publish(FrontEnd::PublishedNames::kController, this);
    m_published.Publish(kPhotoListName, const_cast<DataView::PhotoList*>(&GetPhotoList()));
}

ManagePhotoController::~ManagePhotoController() = default;

// One tally serves all panels of the run, so its counts outlive each panel.
ManagePhotoController::Tally& ManagePhotoController::GetTally()
{
    static Tally s_tally;
    return s_tally;
}

void ManagePhotoController::OnListingDone()
{
    // Keeps the largest listing: after 5, 12 and 3 photos the tally says 12.
    GetTally().listed = std::max(GetTally().listed, uint32_t(GetPhotoCount()));
}

void ManagePhotoController::HandleEvent(const char* name, const ZUN::GVariant& value)
{
    // GO_BACK sets m_bClosing, and it holds until OnSessionClosed, so a second GO_BACK in between
    // cannot ask for the close again.
    if (m_bClosing || !m_bAttached) return;
    if (EventIs(name, "UPDATE_SELECTED_BUTTON", EventCase::kAnyCase)) {
        m_iSelectedItem = value.GetInt();
        if (SlidingWindow* window = Window()) window->MoveTo(m_iSelectedItem, true);
        FrontEnd::RefreshPage(*this);
    } else if (EventIs(name, "ASK_DELETE_PHOTO", EventCase::kAnyCase)) {
        // The question is photo mode's state's: asked through its dialogs, the answer coming
        // back to this panel; without them the flow hears the label.
        if (!GetDialogHelper() || !TriggerDialog(ZUN::CObjectId("DELETE_PHOTO")))
            FrontEnd::FireLabel(*this, "DELETE_PHOTO");
    } else if (EventIs(name, "GO_BACK", EventCase::kAnyCase)) {
        if (ContentBrowser* browser = Browser()) browser->CloseSession(this, true);
        m_bLockInput = true;
        m_bClosing = true;
        FrontEnd::RefreshPage(*this);
    } else if (EventIs(name, "DELETE_PHOTO_YES", EventCase::kAnyCase)) {
        // A selection that names no item starts no delete and must not lock the input, since no
        // DO_DELETE_PHOTO would be due to unlock it.
        if (FindItem(m_iSelectedItem)) {
            m_bLockInput = true;
            DeleteSelected();
            FrontEnd::RefreshPage(*this);
        }
    } else if (EventIs(name, "DO_DELETE_PHOTO", EventCase::kAnyCase)) {
        // Unlocked before the removal is tried, so the page is usable again even when nothing was
        // removed.
        m_bLockInput = false;
        if (RemoveSelected()) {
            ++GetTally().deleted;
            // Keeps the index inside the shortened list: with item 3 of 4 photos deleted, 3 remain
            // and the index becomes 2. An emptied list leaves it unchanged.
            if (GetPhotoCount() > 0 && size_t(m_iSelectedItem) >= GetPhotoCount()) --m_iSelectedItem;
            AnnounceCount();
        }
    }
}

void ManagePhotoController::OnLayerMessage(const LayerMessage& message)
{
    if (message.message == ZUN::CObjectId("SHOW_PHOTO_DIALOG")) {
        // Hiding does not end the session, so a panel shown again after a hide is still attached
        // and goes on with it.
        if (!m_bAttached) OpenSession();
        // Tested before the flag is set, so a repeated show message counts once.
        if (!m_bVisible) ++GetTally().shown;
        m_bVisible = true;
    } else if (message.message == ZUN::CObjectId("HIDE_PHOTO_DIALOG")) {
        m_bVisible = false;
    } else if (message.message == ZUN::CObjectId("ENABLE_PHOTO_DIALOG")) {
        m_bEnabled = true;
    } else if (message.message == ZUN::CObjectId("DISABLE_PHOTO_DIALOG")) {
        m_bEnabled = false;
    } else {
        return;
    }
    FrontEnd::RefreshPage(*this);
}

void ManagePhotoController::OnSessionClosed()
{
    m_bListing = true;
    m_bLockInput = true;
    m_bLoading = true;
    // Detached again, the panel opens a new session at the next SHOW_PHOTO_DIALOG. m_bVisible and
    // m_bEnabled are not reset here, as they follow the layer messages alone.
    m_bAttached = false;
    m_bClosing = false;
    m_iSelectedItem = 0;
    m_uiPendingDelete = 0;
    m_bUpdateCount = false;
    OnContentReset();
    ++GetTally().closed;
    // Sent after the reset, so a receiver that reacts at once finds the panel detached and ready
    // to be shown.
    FrontEnd::PostLayerMessage(*this, "BACK_FROM_MANAGE", "*");
}
