/*
 * Ties a page's registration with the online manager and its view helper to the time it is on
 * screen: show registers, detach or destruction takes it off through StopListening. The manager
 * and dispatcher are looked up at each use, not cached. Button wishes sit in an array indexed by
 * NavButton, which SetNavButtonState fills, Update applies again, and show and detach clear.
 * Presses travel the other way: TakeNavBarPressOnPage finds the online page and TakeNavBarPress
 * turns the press into a transition on it, counted in a tally that all pages share.
 */
#include "game/online/views/OL_BaseView.h"

#include <algorithm>
#include <string_view>

#include "fsm/LayerMessage.h"
#include "game/dialogs/DialogResponseIds.h"
#include "game/menu/controllers/NavBarController.h"
#include "game/online/dialogs/OLBaseViewHelper.h"
#include "libs/onlinelib/OnlineManager.h"
#include "libs/plixplayer/NameCompare.h"
#include "libs/plixplayer/TransitionMng.h"
#include "libs/text/TextEntry.h"
#include "libs/widget/Plugin.h"
#include "libs/widget/Widget.h"
#include "platform/engine/String.h"

namespace {

// A function-local static, so it is built at the first call and lasts for the process;
// TakeNavBarPress writes it and GetNavBarPresses hands it out read-only.
OL_BaseView::NavBarPresses& PressesTaken()
{
    static OL_BaseView::NavBarPresses presses;
    return presses;
}

// The child view of that name, by name id.
Widgets::View* FindChildViewNamed(const Widgets::View* parent, const char* name)
{
    if (!parent) return nullptr;
    const ZUN::CObjectId wanted(name);
    for (size_t i = 0; i < parent->GetChildViewCount(); ++i)
        if (Widgets::View* child = parent->GetChildView(i); child && ZUN::CObjectId(child->GetName()) == wanted)
            return child;
    return nullptr;
}

} // namespace

OL_BaseView::OL_BaseView(CXR_ZFlashFile* movie, const ZUN::TString& name, Widgets::View* parent)
    : Widgets::View(movie, name, parent)
{
    m_oPageResponse.SetResponse(kClosedResponseId, ZUN::GVariant::FromInt(0));
}

OL_BaseView::~OL_BaseView()
{
    // The dispatcher would otherwise answer into a holder that is gone.
    ClosePageDialog();
    // Covers a page destroyed without a detach; after a detach the heard pointers are already null
    // and this does nothing.
    StopListening();
}

IMessageDispatcher* OL_BaseView::Dispatcher() const
{
    return m_pDispatcher ? m_pDispatcher : GetMessageDispatcher();
}

uint64_t OL_BaseView::PostPageDialog(const ZUN::CObjectId& dialog,
                                     const IMessageDispatcher::IExpectedResponses* expected,
                                     const IMessageDispatcher::IMessageParams* params)
{
    ClosePageDialog();
    IMessageDispatcher* dispatcher = Dispatcher();
    if (!dispatcher) return IMessageDispatcher::kNoRequest;
    m_uiPageDialog = dispatcher->PostMessage(dialog, &m_oPageResponse, expected, params, 0);
    return m_uiPageDialog;
}

bool OL_BaseView::IsPageDialogOpen() const
{
    // An answer leaves m_uiPageDialog set, so the id alone does not mean open: the holder must
    // also lack a final response.
    return m_uiPageDialog != IMessageDispatcher::kNoRequest && !IsFinalResponse(m_oPageResponse.GetResponseId());
}

void OL_BaseView::ClosePageDialog()
{
    // After an answer this returns early and leaves the holder as it is, so the answer can still
    // be read through GetPageResponse.
    if (!IsPageDialogOpen()) return;
    if (IMessageDispatcher* dispatcher = Dispatcher()) dispatcher->CloseMessage(m_uiPageDialog, nullptr, true);
    m_uiPageDialog = IMessageDispatcher::kNoRequest;
    // Detached, the holder would keep waiting: it reads closed, as at construction.
    m_oPageResponse.SetResponse(kClosedResponseId, ZUN::GVariant::FromInt(0));
}

ONLINE::CXR_OnlineManager* OL_BaseView::Manager() const
{
    return m_pManager ? m_pManager : ONLINE::CXR_OnlineManager::GetInstance();
}

CXR_OLBaseViewHelper* OL_BaseView::ViewHelper() const
{
    ONLINE::CXR_OnlineManager* manager = Manager();
    return manager ? manager->GetViewHelper() : nullptr;
}

void OL_BaseView::OnShow()
{
    Widgets::View::OnShow();
    // Drops an earlier registration first, so a page shown twice without a detach in between is
    // not registered twice.
    StopListening();
    ONLINE::CXR_OnlineManager* manager = Manager();
    // Kept only when AddObserver accepts, so StopListening does not try to remove a registration
    // that was refused.
    if (manager && manager->AddObserver(this)) m_pHeardManager = manager;
    // The helper tells the pages when the player gave the running operation up.
    if (CXR_OLBaseViewHelper* helper = manager ? manager->GetViewHelper() : nullptr; helper && helper->AddObserver(this))
        m_pHeardHelper = helper;
    // Shown anew, the page asks again for what it wants of the bar.
    ForgetNavButtonStates();
    FindNavBar();
}

// Asks ViewHelper() afresh instead of using m_pHeardHelper, so the pending response is finished
// even when the helper refused this page as an observer.
void OL_BaseView::OnDetach()
{
    Widgets::View::OnDetach();
    // The next page opens the dialog again when its own operation still runs.
    if (CXR_OLBaseViewHelper* helper = ViewHelper()) helper->FinishPendingResponse(false);
    StopListening();
    // The bar is the next page's.
    ForgetNavButtonStates();
}

bool OL_BaseView::SetNavButtonState(int32_t button, CXR_ZOMultiStateObject::EState state)
{
    if (button < 0 || button >= kNavButtonCount) return false;
    m_aiNavButtonStates[button] = state;
    FrontEnd::SetNavBarButtonState(kNavButtonNames[button], state);
    return true;
}

void OL_BaseView::ForgetNavButtonStates()
{
    // Clears only the page's own record; nothing is written to the shared bar here.
    for (int32_t& state : m_aiNavButtonStates) state = kNoNavButtonState;
}

void OL_BaseView::Update(float dt)
{
    Widgets::View::Update(dt);
    for (int32_t i = 0; i < kNavButtonCount; ++i) {
        if (m_aiNavButtonStates[i] == kNoNavButtonState) continue;
        const auto state = CXR_ZOMultiStateObject::EState(m_aiNavButtonStates[i]);
        // Reading first means the bar is written only on a difference. With kHidden wished for
        // kNavExtra1 and the list laid out anew with that button shown, the next update finds the
        // mismatch and hides it again.
        if (!FrontEnd::IsNavBarButtonInState(kNavButtonNames[i], state))
            FrontEnd::SetNavBarButtonState(kNavButtonNames[i], state);
    }
}

bool OL_BaseView::SetNavButtonText(int32_t button, const char* textId, uint16_t row)
{
    if (button < 0 || button >= kNavButtonCount || !textId) return false;
    return FrontEnd::SetNavBarButtonText(kNavButtonNames[button], TextLib::TextEntry(textId, row));
}

bool OL_BaseView::TakeNavBarPress(const char* response)
{
    const char* pressed = FrontEnd::FindNavBarButtonOfResponse(response);
    if (!pressed) return false;
    bool extra = false;
    for (int32_t button : {kNavExtra1, kNavExtra2, kNavExtra3, kNavExtra4})
        extra = extra || PlixName::EqualNoCase(pressed, kNavButtonNames[button]);
    if (!extra) return false;
    CXR_ZTransitionSlot slot;
    const std::string_view name(response);
    // A response longer than kNameLength is cut to fit the slot, and the tally below keeps the cut
    // name.
    name.copy(slot.name, std::min(name.size(), CXR_ZTransitionSlot::kNameLength));
    slot.kind = kButtonTransitionKind;
    NavBarPresses& presses = PressesTaken();
    // Counted before OnTransition runs, so a handler that reads the tally already sees this press.
    ++presses.taken;
    presses.last = slot.name;
    presses.page = GetName().c_str();
    OnTransition(slot);
    return true;
}

const OL_BaseView::NavBarPresses& OL_BaseView::GetNavBarPresses() { return PressesTaken(); }

bool TakeNavBarPressOnPage(Widgets::View* page, const LayerMessage& message)
{
    if (!page || !FrontEnd::IsFromNavBar(message)) return false;
    // The page itself, or the online page it holds (the lobby's over its menu bar).
    auto* online = dynamic_cast<OL_BaseView*>(page);
    // Looks one level down only and stops at the first online page; when the page itself is one,
    // the loop body never runs.
    for (size_t i = 0; !online && i < page->GetChildViewCount(); ++i)
        online = dynamic_cast<OL_BaseView*>(page->GetChildView(i));
    return online && online->TakeNavBarPress(message.name);
}

void OL_BaseView::FindNavBar()
{
    // The page's own bar, else the one beside it under the same parent.
    Widgets::View* bar = FindChildViewNamed(this, kNavBarView);
    if (!bar) bar = FindChildViewNamed(GetParentView(), kNavBarView);
    m_pNavBarView = bar;
    if (!bar) return;
    Widgets::Plugin* plugin = bar->FindPlugin(kNavBarPlugin);
    Widgets::Widget* buttons = plugin ? plugin->FindChildByName(kNavButtonsClip) : nullptr;
    if (!buttons) return;
    for (int32_t i = 0; i < kNavButtonCount; ++i) m_apNavButtons[i] = buttons->FindChild(kNavButtonNames[i]);
}

void OL_BaseView::OnChildViewRemoved(Widgets::View* child)
{
    Widgets::View::OnChildViewRemoved(child);
    if (!child || child != m_pNavBarView) return;
    m_pNavBarView = nullptr;
    for (Widgets::Widget*& button : m_apNavButtons) button = nullptr;
}

bool OL_BaseView::ShowWaitIfBusy()
{
    ONLINE::CXR_OnlineManager* manager = Manager();
    if (!manager || manager->GetPendingOperation() == ONLINE::OnlineManagerBase::kPendingNone) return false;
    // The answer is true even without a helper to show the dialog, so OnFrameLabel holds the label
    // back because of the operation alone.
    if (CXR_OLBaseViewHelper* helper = manager->GetViewHelper()) helper->ShowPleaseWait(false, nullptr);
    return true;
}

int32_t OL_BaseView::OnFrameLabel(const char* label)
{
    const int32_t result = Widgets::View::OnFrameLabel(label);
    const char* text = label ? label : "";
    const bool navigationUp = ZUN::EqualsNoCaseAscii(text, "FRM_NAV_EN");
    // An operation still running holds the page back behind the wait dialog.
    if (navigationUp && m_bWaitOnEntry && ShowWaitIfBusy()) return result;
    OnOnlineFrameLabel(text);
    return result;
}

void OL_BaseView::StopListening()
{
    // Only the manager still living is told.
    if (m_pHeardManager && m_pHeardManager == Manager()) m_pHeardManager->RemoveObserver(this);
    // Without a manager ViewHelper() gives null, so the old helper pointer is dropped without
    // being used.
    if (m_pHeardHelper && m_pHeardHelper == ViewHelper()) m_pHeardHelper->RemoveObserver(this);
    m_pHeardManager = nullptr;
    m_pHeardHelper = nullptr;
}
