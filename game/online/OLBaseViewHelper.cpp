/*
 * Posts the online pages' shared dialogs and keeps the request id of each, which tells whether it
 * is open and lets it be closed. The answers land in response members owned by the helper. The
 * wait dialog's answer is polled: AbortWait stores the aborted id, and the next Update turns it
 * into one notice to the observers. Showing one dialog may close others, so the order of calls
 * decides what stays on screen.
 */
#include "game/online/OLBaseViewHelper.h"

#include "game/dialogs/DialogManager.h"
#include "game/dialogs/DialogResponseIds.h"
#include "game/online/CXR_ZVOLWaitDialog.h"
#include "libs/widget/DialogSlot.h"

CXR_OLBaseViewHelper::~CXR_OLBaseViewHelper()
{
    // These dialogs were posted with pointers to this object's response members, so they are
    // closed before those members are destroyed.
    ClosePleaseWait();
    CloseLeaderboardDropDown();
    ClosePlayerMenu();
}

IMessageDispatcher* CXR_OLBaseViewHelper::Dispatcher() const
{
    // Resolved at each call, so the program's dispatcher is picked up even if it is set after the
    // helper was made.
    return m_pDispatcher ? m_pDispatcher : GetMessageDispatcher();
}

void CXR_OLBaseViewHelper::ShowPleaseWait(bool backAllowed, const char* infoText)
{
    m_bBackEnabled = backAllowed;
    m_sInfoText = infoText ? infoText : "";
    IMessageDispatcher* dispatcher = Dispatcher();
    // Open already: the one dialog shows the new parameters, no second dialog.
    if (IsPleaseWaitOpen()) {
        auto* manager = dynamic_cast<DialogManager*>(dispatcher);
        // The open dialog is found through its request id. If the dispatcher is no DialogManager
        // or the view is not found, nothing is posted either.
        const PlixMovieSlot* slot = manager ? manager->FindShownSlot(m_uiPleaseWait) : nullptr;
        auto* view = slot ? dynamic_cast<CXR_ZVOLWaitDialog*>(DialogSlot::GetDialogView(*slot)) : nullptr;
        if (!view) return;
        Widgets::DialogTextParams params;
        // An open dialog takes its parameters as text pairs, a new one as variants. In both, a
        // missing "IsBackEnabled" key stands for back not allowed.
        if (backAllowed) params.push_back({u"IsBackEnabled", u"true"});
        if (infoText) params.push_back({u"InfoText", ZUN::Utf8ToUtf16(infoText)});
        view->ShowAgain(params);
        return;
    }
    if (!dispatcher) return;
    DialogManager::DialogParams params;
    if (backAllowed) params.Set("IsBackEnabled", ZUN::GVariant::FromBool(true));
    if (infoText) params.Set("InfoText", ZUN::GVariant::FromText(infoText));
    // The dialog answers into m_oWaitResponse, which Update polls for the aborted id.
    m_uiPleaseWait =
        dispatcher->PostMessage(ZUN::CObjectId(kPleaseWaitDialog), &m_oWaitResponse, nullptr, &params, 0);
    if (m_uiPleaseWait != IMessageDispatcher::kNoRequest) ++m_iPleaseWaitPosts;
    CloseLeaderboardDropDown();
}

void CXR_OLBaseViewHelper::AbortWait()
{
    // Just stores the id; observers hear of it at the next Update, not from within this call.
    m_oWaitResponse.SetResponse(ZUN::CObjectId(kAbortedResponse), ZUN::GVariant::FromInt(0));
}

void CXR_OLBaseViewHelper::ResetWaitResponse()
{
    // Any id other than the aborted one ends the polling match; without this, each Update would
    // report the same abort again.
    m_oWaitResponse.SetResponse(ZUN::CObjectId(""), ZUN::GVariant::FromInt(0));
}

void CXR_OLBaseViewHelper::Update(float)
{
    if (m_oWaitResponse.GetResponseId() != ZUN::CObjectId(kAbortedResponse)) return;
    ++m_iAborts;
    // Reset first: an observer that opens a new wait dialog from its notice keeps it.
    ResetWaitResponse();
    Notify(kEventWaitAborted, 0);
}

void CXR_OLBaseViewHelper::ClosePleaseWait()
{
    if (!IsPleaseWaitOpen()) return;
    if (IMessageDispatcher* dispatcher = Dispatcher()) dispatcher->CloseMessage(m_uiPleaseWait, nullptr, true);
    // Forgetting the id makes a repeated close do nothing and lets the next ShowPleaseWait post a
    // new dialog.
    m_uiPleaseWait = IMessageDispatcher::kNoRequest;
}

void CXR_OLBaseViewHelper::ShowLeaderboardDropDown(int32_t contextValue, int32_t contextNumber, bool ghost,
                                                   const uint64_t* carInfo)
{
    IMessageDispatcher* dispatcher = Dispatcher();
    if (!dispatcher) return;
    DialogManager::DialogParams params;
    // An option without data is passed as a key with an empty value.
    params.Set("PLAYER_STATS", ZUN::GVariant());
    if (ghost) params.Set("GHOST_DOWNLOAD", ZUN::GVariant());
    if (carInfo) params.Set("CAR_INFO", ZUN::GVariant::FromUInt64(*carInfo));
    // Cleared before posting, so the answer to an earlier drop-down is not taken for this one's.
    m_oDropDownResponse.Reset();
    m_oDropDown.request =
        dispatcher->PostMessage(ZUN::CObjectId(kDropDownDialog), &m_oDropDownResponse, nullptr, &params, 0);
    m_oDropDown.contextValue = contextValue;
    m_oDropDown.contextNumber = contextNumber;
}

void CXR_OLBaseViewHelper::CloseLeaderboardDropDown()
{
    if (!IsDropDownOpen()) return;
    if (IMessageDispatcher* dispatcher = Dispatcher()) dispatcher->CloseMessage(m_oDropDown.request, nullptr, true);
    m_oDropDown = DropDown{};
}

void CXR_OLBaseViewHelper::ShowPlayerMenu(uint64_t player, bool localPlayer, bool muted, bool localHosts)
{
    ClosePlayerMenu();
    IMessageDispatcher* dispatcher = Dispatcher();
    if (!dispatcher) return;
    m_aMenuEntries.assign(1, "PLAYER_STATS");
    // For a muted guest seen by the host, the list becomes "PLAYER_STATS", "UNMUTE_PLAYER",
    // "KICK_PLAYER"; for the local player it stays at "PLAYER_STATS".
    if (!localPlayer) m_aMenuEntries.emplace_back(muted ? "UNMUTE_PLAYER" : "MUTE_PLAYER");
    if (localHosts && !localPlayer) m_aMenuEntries.emplace_back("KICK_PLAYER");
    DialogManager::DialogParams params;
    for (const std::string& entry : m_aMenuEntries) params.Set(entry, ZUN::GVariant());
    params.Set("PLAYER_GUID", ZUN::GVariant::FromUInt64(player));
    m_uiMenuPlayer = player;
    m_uiMenu = dispatcher->PostMessage(ZUN::CObjectId(kPlayerMenuDialog), &m_oMenuResponse, nullptr, &params, 0);
}

bool CXR_OLBaseViewHelper::IsPlayerMenuOpen() const
{
    // The request id stays set after the player has answered, so the menu counts as open until a
    // final response is in.
    return m_uiMenu != IMessageDispatcher::kNoRequest && !IsFinalResponse(m_oMenuResponse.GetResponseId());
}

void CXR_OLBaseViewHelper::ClosePlayerMenu()
{
    if (m_uiMenu == IMessageDispatcher::kNoRequest) return;
    // An answered menu is not closed again, but its id and response are still cleared below for
    // the next menu.
    if (IsPlayerMenuOpen())
        if (IMessageDispatcher* dispatcher = Dispatcher()) dispatcher->CloseMessage(m_uiMenu, nullptr, true);
    m_uiMenu = IMessageDispatcher::kNoRequest;
    m_oMenuResponse.Reset();
}

void CXR_OLBaseViewHelper::ShowVotingCountdown()
{
    if (m_oVotingCountdown.IsOpen()) return;
    IMessageDispatcher* dispatcher = Dispatcher();
    if (!dispatcher) return;
    // Posted with the count-down's own holder: without one it could never be known open,
    // and each announcement would stack another count-down.
    m_oVotingCountdown.SetRequestId(dispatcher->PostMessage(ZUN::CObjectId(kVotingCountdownDialog),
                                                            &m_oVotingCountdown.GetResponseHolder(), nullptr, nullptr, 0));
    // The count-down replaces the player menu and the wait dialog. Passing false leaves those
    // waiting on the helper's response without the empty answer.
    ClosePlayerMenu();
    FinishPendingResponse(false);
}

void CXR_OLBaseViewHelper::CloseVotingCountdown()
{
    if (m_oVotingCountdown.IsOpen()) m_oVotingCountdown.Close(true);
}

void CXR_OLBaseViewHelper::FinishPendingResponse(bool answer)
{
    ClosePleaseWait();
    // The wait dialog is closed first, so an observer that opens a new one on the answer keeps it.
    if (answer) GiveEmptyAnswer();
}

void CXR_OLBaseViewHelper::GiveEmptyAnswer()
{
    ZUN::GVariant zero = ZUN::GVariant::FromInt(0);
    m_oResponse.SetResponse(ZUN::CObjectId(""), zero);
    zero.Clear();
}
