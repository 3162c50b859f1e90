/*
 * Posts the online pages' dialogs and tracks them by request number, so a page can ask again
 * without stacking them. An abort travels in two steps: the wait dialog writes its answer into a
 * holder, and the next Update turns that into one notice. Player and leaderboard menus share one
 * menu object, its answer holder and its entry list, with a flag telling them apart.
 */
#include "game/online/dialogs/OLBaseViewHelper.h"

#include "game/dialogs/DialogManager.h"
#include "game/dialogs/DialogResponseIds.h"
#include "game/online/dialogs/CXR_ZVOLWaitDialog.h"
#include "libs/widget/DialogSlot.h"
#include "libs/widget/DialogViewBase.h"

CXR_OLBaseViewHelper::~CXR_OLBaseViewHelper()
{
    // The dialogs were posted with pointers to holders that are members here, so they are closed
    // before those members go.
    ClosePleaseWait();
    ClosePlayerMenu();
}

IMessageDispatcher* CXR_OLBaseViewHelper::Dispatcher() const
{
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
        // Each lookup may come up empty: another kind of dispatcher, a request not on screen, a
        // view of another type. Nothing changes on screen then, and still no second dialog is
        // posted.
        const PlixMovieSlot* slot = manager ? manager->FindShownSlot(m_uiPleaseWait) : nullptr;
        auto* view = slot ? dynamic_cast<CXR_ZVOLWaitDialog*>(DialogSlot::GetDialogView(*slot)) : nullptr;
        if (!view) return;
        Widgets::DialogTextParams params;
        if (backAllowed) params.push_back({u"IsBackEnabled", u"true"});
        if (infoText) params.push_back({u"InfoText", ZUN::Utf8ToUtf16(infoText)});
        view->ShowAgain(params);
        return;
    }
    if (!dispatcher) return;
    DialogManager::DialogParams params;
    if (backAllowed) params.Set("IsBackEnabled", ZUN::GVariant::FromBool(true));
    if (infoText) params.Set("InfoText", ZUN::GVariant::FromText(infoText));
    m_uiPleaseWait =
        dispatcher->PostMessage(ZUN::CObjectId(kPleaseWaitDialog), &m_oWaitResponse, nullptr, &params, 0);
    // Only an accepted request counts; after kNoRequest the wait still reads as closed, and the
    // next call posts again.
    if (m_uiPleaseWait != IMessageDispatcher::kNoRequest) ++m_iPleaseWaitPosts;
    ClosePlayerMenu();
}

void CXR_OLBaseViewHelper::AbortWait()
{
    // This only leaves a mark in the holder; the observers hear of it from Update, not from within
    // the dialog's Abort.
    m_oWaitResponse.SetResponse(ZUN::CObjectId(kAbortedResponse), ZUN::GVariant::FromInt(0));
}

void CXR_OLBaseViewHelper::ResetWaitResponse()
{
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
    // The request number is given up below even without a dispatcher, so the wait does not stay
    // marked as open.
    if (IMessageDispatcher* dispatcher = Dispatcher()) dispatcher->CloseMessage(m_uiPleaseWait, nullptr, true);
    m_uiPleaseWait = IMessageDispatcher::kNoRequest;
}

namespace {

// The drop-down's placing: its alignments, the box from the anchor rightwards and down, and
// that it opens above its anchor.
template <typename Params>
void PlaceMenu(Params& params, const CXR_OLBaseViewHelper::MenuAnchor& anchor)
{
    params.Set("ALIGNMENT_H", ZUN::GVariant::FromInt(anchor.alignH));
    params.Set("ALIGNMENT_V", ZUN::GVariant::FromInt(anchor.alignV));
    params.Set("ABS_POS_X_START", ZUN::GVariant::FromFloat(anchor.x));
    // With an anchor at 100, 50 the box runs from 100 to 745 across and from 50 to 52 down.
    params.Set("ABS_POS_X_END", ZUN::GVariant::FromFloat(anchor.x + CXR_OLBaseViewHelper::kMenuWidth));
    params.Set("ABS_POS_Y_START", ZUN::GVariant::FromFloat(anchor.y));
    params.Set("ABS_POS_Y_END", ZUN::GVariant::FromFloat(anchor.y + CXR_OLBaseViewHelper::kMenuHeight));
    params.Set("IS_UPPER_PLACED", ZUN::GVariant::FromBool(true));
}

std::vector<std::string> PlayerEntries(bool localPlayer, bool muted, bool localHosts)
{
    // For a muted remote player while the local player hosts, this gives PLAYER_STATS,
    // UNMUTE_PLAYER, KICK_PLAYER; for the local player it gives PLAYER_STATS alone, hosting or
    // not.
    std::vector<std::string> entries(1, "PLAYER_STATS");
    if (!localPlayer) entries.emplace_back(muted ? "UNMUTE_PLAYER" : "MUTE_PLAYER");
    if (localHosts && !localPlayer) entries.emplace_back("KICK_PLAYER");
    return entries;
}

} // namespace

void CXR_OLBaseViewHelper::PostMenu(const char* dialog, const std::vector<std::string>& entries,
                                    const MenuAnchor* anchor, const uint64_t* carInfo, uint64_t player)
{
    // One menu at a time, whichever page asks.
    ClosePlayerMenu();
    IMessageDispatcher* dispatcher = Dispatcher();
    if (!dispatcher) return;
    m_aMenuEntries = entries;
    DialogManager::DialogParams params;
    if (anchor) PlaceMenu(params, *anchor);
    for (const std::string& entry : m_aMenuEntries) params.Set(entry, ZUN::GVariant::FromInt(0));
    if (carInfo) params.Set("CAR_INFO", ZUN::GVariant::FromUInt64(*carInfo));
    if (player != 0) params.Set("PLAYER_GUID", ZUN::GVariant::FromUInt64(player));
    // One holder serves each menu in turn, so the last menu's answer is cleared before posting;
    // otherwise a page could take it for this menu's.
    m_oPlayerMenu.GetResponseHolder().Reset();
    m_oPlayerMenu.SetRequestId(
        dispatcher->PostMessage(ZUN::CObjectId(dialog), &m_oPlayerMenu.GetResponseHolder(), nullptr, &params, 0));
    // Set after the ClosePlayerMenu call above, which zeroes it; leaderboard menus pass 0, as they
    // name no player.
    m_oPlayerMenu.SetContextValue(player);
}

void CXR_OLBaseViewHelper::ShowPlayerMenu(uint64_t player, bool localPlayer, bool muted, bool localHosts,
                                          const MenuAnchor* anchor)
{
    PostMenu(kPlayerMenuDialog, PlayerEntries(localPlayer, muted, localHosts), anchor, nullptr, player);
    m_oMenuAnchor = anchor ? *anchor : MenuAnchor{};
    m_bLeaderboardMenu = false;
    // UpdatePlayerMenu is told only the anchor and the voice state, so it needs both flags kept to
    // rebuild the entries.
    m_bMenuLocalPlayer = localPlayer;
    m_bMenuLocalHosts = localHosts;
    ++m_iMenuPosts;
}

void CXR_OLBaseViewHelper::UpdatePlayerMenu(const MenuAnchor& anchor, bool muted)
{
    // A leaderboard menu has its own entries and placing, which a player's anchor must not
    // overwrite.
    if (!IsPlayerMenuOpen() || m_bLeaderboardMenu) return;
    m_aMenuEntries = PlayerEntries(m_bMenuLocalPlayer, muted, m_bMenuLocalHosts);
    m_oMenuAnchor = anchor;
    ++m_iMenuUpdates;
    auto* manager = dynamic_cast<DialogManager*>(Dispatcher());
    const PlixMovieSlot* slot = manager ? manager->FindShownSlot(m_oPlayerMenu.GetRequestId()) : nullptr;
    Widgets::DialogViewBase* view = slot ? DialogSlot::GetDialogView(*slot) : nullptr;
    if (!view) return;
    Widgets::DialogTextParams params;
    // A dialog on screen takes its layout as text, where a new one gets typed values: 745 is sent
    // as 745.000000.
    const auto number = [](float value) { return ZUN::Utf8ToUtf16(std::to_string(value)); };
    params.push_back({u"ALIGNMENT_H", ZUN::Utf8ToUtf16(std::to_string(anchor.alignH))});
    params.push_back({u"ALIGNMENT_V", ZUN::Utf8ToUtf16(std::to_string(anchor.alignV))});
    params.push_back({u"ABS_POS_X_START", number(anchor.x)});
    params.push_back({u"ABS_POS_X_END", number(anchor.x + kMenuWidth)});
    params.push_back({u"ABS_POS_Y_START", number(anchor.y)});
    params.push_back({u"ABS_POS_Y_END", number(anchor.y + kMenuHeight)});
    view->ApplyLayoutParams(params);
}

void CXR_OLBaseViewHelper::ShowLeaderboardMenu(int32_t contextValue, int32_t contextNumber, bool ghost,
                                               const uint64_t* carInfo, const MenuAnchor* anchor)
{
    std::vector<std::string> entries(1, "PLAYER_STATS");
    if (ghost) entries.emplace_back("GHOST_DOWNLOAD");
    // A leaderboard's menu is placed by both alignments 2 when anchored.
    MenuAnchor placed;
    if (anchor) {
        placed = *anchor;
        placed.alignH = placed.alignV = 2;
    }
    PostMenu(kDropDownDialog, entries, anchor ? &placed : nullptr, carInfo, 0);
    m_bLeaderboardMenu = true;
    // Stored after PostMenu, whose ClosePlayerMenu sets both values to 0; stored earlier they
    // would be lost.
    m_iMenuContextValue = contextValue;
    m_iMenuContextNumber = contextNumber;
    ++m_iLeaderboardMenuPosts;
}

bool CXR_OLBaseViewHelper::IsPlayerMenuOpen() const { return m_oPlayerMenu.IsOpen(); }

void CXR_OLBaseViewHelper::ClosePlayerMenu()
{
    if (m_oPlayerMenu.IsOpen()) m_oPlayerMenu.Close(false);
    // Cleared even when no menu is open. A page that needs the player or the row's values must
    // read them before it closes this menu or opens another.
    m_oPlayerMenu.SetContextValue(0);
    m_iMenuContextValue = m_iMenuContextNumber = 0;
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
    ClosePlayerMenu();
    // No answer is given here: the wait dialog goes, but whoever waits on m_oResponse hears
    // nothing from this call.
    FinishPendingResponse(false);
}

void CXR_OLBaseViewHelper::CloseVotingCountdown()
{
    if (m_oVotingCountdown.IsOpen()) m_oVotingCountdown.Close(true);
}

void CXR_OLBaseViewHelper::FinishPendingResponse(bool answer)
{
    // The old wait closes before the answer goes out, so an observer that opens a new wait dialog
    // on hearing it keeps that dialog.
    ClosePleaseWait();
    if (answer) GiveEmptyAnswer();
}

void CXR_OLBaseViewHelper::GiveEmptyAnswer()
{
    ZUN::GVariant zero = ZUN::GVariant::FromInt(0);
    // This holder is separate from the wait dialog's, so Update does not see the answer.
    m_oResponse.SetResponse(ZUN::CObjectId(""), zero);
    zero.Clear();
}
