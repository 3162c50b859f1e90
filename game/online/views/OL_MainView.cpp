/*
 * Turns button transitions into online searches and follows the quick ones to their end through
 * notifications. OnTransition hands a button's action to HandleAction, which starts a search;
 * OnNotify later gets the outcome from the manager, or an abort from its view helper. m_bSearching
 * marks a quick search still open, and m_bSuperStage tells its kind, which decides whether the
 * controller or the page itself reacts to the result. The custom search sets neither flag and goes
 * straight to the match list.
 */
#include "game/online/views/OL_MainView.h"

#include "fsm/ViewController.h"
#include "game/dialogs/MessageDispatcher.h"
#include "game/online/controllers/OL_SearchMatchController.h"
#include "game/online/dialogs/OLBaseViewHelper.h"
#include "libs/genericlib/IMessageDispatcher.h"
#include "libs/onlinelib/OnlineManager.h"
#include "libs/onlinelib/SearchManagerBase.h"
#include "libs/plixplayer/FlashFile.h"
#include "libs/plixplayer/NameCompare.h"
#include "libs/plixplayer/TransitionMng.h"
#include "libs/widget/ActionController.h"
#include "libs/widget/Plugin.h"

namespace {

// Event 40 of the manager is never taken for an error.
constexpr int32_t kEventNeverAnError = 40;

// Where the page's dialogs go: the view helper's dispatcher, else the program's.
IMessageDispatcher* PageDispatcher(const ONLINE::CXR_OnlineManager& manager)
{
    // A missing helper and a helper without a dispatcher both fall back to the program's
    // dispatcher.
    const CXR_OLBaseViewHelper* helper = manager.GetViewHelper();
    IMessageDispatcher* dispatcher = helper ? helper->GetDispatcher() : nullptr;
    return dispatcher ? dispatcher : GetMessageDispatcher();
}

} // namespace

OL_MainView::OL_MainView(CXR_ZFlashFile* movie, const ZUN::TString& name, Widgets::View* parent)
    : OL_BaseView(movie, name, parent)
{
}

OL_MainView::~OL_MainView() = default;

void OL_MainView::OnShow()
{
    OL_BaseView::OnShow();
    SetNavButtonState(kNavExtra1, CXR_ZOMultiStateObject::kHidden);
    if (Widgets::Plugin* bar = FindPlugin("MenuBar"))
        for (const char* hidden : {"BTN_icon_04", "BTN_icon_04_dis"})
            if (Widgets::Widget* button = bar->FindChildByName(hidden)) button->SetVisible(false);
}

void OL_MainView::OnDetach()
{
    OL_BaseView::OnDetach();
    // The flag is cleared by a result, an error or an abort, so a search that has already ended is
    // not cancelled again.
    if (m_bSearching)
        if (ONLINE::CXR_OnlineManager* manager = GetOnlineManager()) manager->CancelQuickMatch();
}

int32_t OL_MainView::OnTransition(CXR_ZTransitionSlot& slot)
{
    const std::string_view name(slot.name);
    // "BTN_" may stand anywhere in the name. A transition the page queued itself, such as
    // "GOTO_LOBBY", does not contain it and goes straight to the base, so its label is not fired a
    // second time.
    if (name.find("BTN_") != std::string_view::npos)
        if (const char* action = GetButtonAction(slot.name))
            // The page's other actions ("CREATE_MATCH", "BACK") are the flow's labels.
            if (!HandleAction(action)) FireFlowLabel(action);
    return OL_BaseView::OnTransition(slot);
}

bool OL_MainView::HandleAction(const char* action)
{
    ONLINE::CXR_OnlineManager* manager = GetOnlineManager();
    const bool withoutPrivilege = manager && manager->GetLoginLevel() == kLoginWithoutGamePrivilege;
    using PlixName::EqualNoCase;
    if (EqualNoCase(action, "QUICK_SSSTAGE")) {
        if (withoutPrivilege) SendToController("SHOWSILVER");
        else StartQuickSuperSpecialStage();
        return true;
    }
    if (EqualNoCase(action, "QUICK_MATCH")) {
        if (withoutPrivilege) SendToController("SHOWSILVER");
        else StartQuickMatch();
        return true;
    }
    if (EqualNoCase(action, "CUSTOM_MATCH")) {
        if (withoutPrivilege) SendToController("SHOWSILVER");
        else StartCustomSearch();
        return true;
    }
    // True keeps "INVITE_FRIEND" from being fired as a flow label; nothing is started for it here.
    return EqualNoCase(action, "INVITE_FRIEND");
}

void OL_MainView::StartQuickMatch()
{
    if (ONLINE::CXR_OnlineManager* manager = GetOnlineManager()) {
        manager->QuickMatch(1, ONLINE::MatchData::kTypeSuperSpecialStage, 1, nullptr);
        if (CXR_OLBaseViewHelper* helper = manager->GetViewHelper()) helper->ShowPleaseWait(true, kWaitText);
    }
    // OnNotify reads this when the result arrives. A true left over from an earlier super stage
    // search would send the result to the controller instead of opening the lobby.
    m_bSuperStage = false;
    m_bSearching = true;
}

void OL_MainView::StartQuickSuperSpecialStage()
{
    // Unlike StartQuickMatch, this calls no search on the manager: it sends the controller the
    // event and puts up the wait text.
    SendToController("SSSSTART");
    m_bSuperStage = true;
    m_bSearching = true;
    if (ONLINE::CXR_OnlineManager* manager = GetOnlineManager())
        if (CXR_OLBaseViewHelper* helper = manager->GetViewHelper()) helper->ShowPleaseWait(true, kWaitText);
}

void OL_MainView::StartCustomSearch()
{
    ONLINE::CXR_OnlineManager* manager = GetOnlineManager();
    OL_SearchMatchController::StartSearch(m_oSearchParams.LoadFromOptions(), manager ? manager->GetSearchManager() : nullptr);
    QueueTransition("GOTO_MATCH_LIST");
}

void OL_MainView::CancelOperations()
{
    ONLINE::CXR_OnlineManager* manager = GetOnlineManager();
    if (!manager) return;
    manager->CancelQuickMatch();
    if (ONLINE::SearchManagerBase* search = manager->GetSearchManager()) search->ResetResults();
}

void OL_MainView::OnNotify(IObject* source, int32_t event, uintptr_t argument)
{
    ONLINE::CXR_OnlineManager* manager = GetOnlineManager();
    if (!manager) return;
    // The player left the wait dialog: the match making running is called off.
    if (source && source == manager->GetViewHelper()) {
        if (event == CXR_OLBaseViewHelper::kEventWaitAborted && (argument == 0 || argument == 1)) {
            CancelOperations();
            m_bSearching = false;
        }
        return;
    }
    if (source != manager) return;
    // The manager's first or last error, else the session's (37, no error, when none).
    if (event != kEventNeverAnError && manager->GetError().IsSet()) {
        CancelOperations();
        m_bSearching = false;
        return;
    }
    if (event != ONLINE::OnlineManagerBase::kEventQuickJoinResult) return;
    // Cleared ahead of the switch, so every result ends the search, even one the switch has no
    // case for.
    m_bSearching = false;
    CXR_OLBaseViewHelper* helper = manager->GetViewHelper();
    switch (argument) {
    case 1: // nobody to join
        if (ONLINE::SearchManagerBase* search = manager->GetSearchManager()) search->ResetResults();
        // For a super stage the controller gets the event and the helper's pending response is
        // left alone; for a quick match the page finishes it and shows the dialog.
        if (m_bSuperStage) {
            SendToController("SSSWAIT");
        } else {
            if (helper) helper->FinishPendingResponse(true);
            if (IMessageDispatcher* dispatcher = PageDispatcher(*manager))
                dispatcher->ShowMessage(ZUN::CObjectId(kNoRoomDialog), 0);
        }
        break;
    case 2: // failed
        if (helper) helper->FinishPendingResponse(true);
        break;
    case 0: // joined
        if (m_bSuperStage) {
            SendToController("QUICKJOIN_SUCCESS");
        } else {
            if (helper) helper->FinishPendingResponse(true);
            // Set before the transition is queued, so the route is in place by the time the lobby
            // is entered.
            manager->SetLobbyRoute(kLobbyRouteQuickMatch);
            QueueTransition("GOTO_LOBBY");
        }
        break;
    default: break;
    }
}

void OL_MainView::SendToController(const char* event)
{
    if (Widgets::IActionController* controller = GetController())
        controller->SendEvent(event, ZUN::GVariant(), ZUN::CObjectId());
}

void OL_MainView::FireFlowLabel(const char* label)
{
    // Labels go to a ViewController; with another kind of controller, or none, nothing is fired.
    if (auto* controller = dynamic_cast<ViewController*>(GetController())) controller->FireLabel(label);
}

void OL_MainView::QueueTransition(const char* name)
{
    // Just the pointer is kept, so the name must outlive its use here; the callers pass string
    // literals.
    m_pLastQueued = name;
    FireFlowLabel(name);
    if (CXR_ZFlashFile* movie = GetMovie())
        if (CXR_ZTransitionMng* transitions = movie->GetTransitionMng())
            transitions->AddTransition(name, kButtonTransitionKind, nullptr);
}
