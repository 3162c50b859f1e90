/*
 * Turns an error reported by the online manager into a dialog and then into a flow label. The
 * manager's event reaches HandleError, which sorts the error into a group, asks that group's Show
 * method whether a dialog is wanted, and either posts the dialog or fires the group's label at
 * once. The answer comes back through the dialog observer to OnDialogAnswer, which fires the label
 * on "OK" and resets the module for the next error. Attach must come first, since without a sink
 * errors are ignored and labels go nowhere.
 */
#include "game/flow/modules/OnlineErrorModule.h"

#include "game/dialogs/DialogManager.h"
#include "game/dialogs/DialogResponseIds.h"
#include "game/flow/machine/FSMLabelHandler.h"
#include "game/online/dialogs/OLBaseViewHelper.h"
#include "libs/db/Database.h"
#include "libs/db/OnlineConfig.h"
#include "libs/onlinelib/OnlineManager.h"
#include "libs/onlinelib/OnlineSessionBase.h"

namespace {

constexpr const char* kErrorLabel = "Managable_Error_Label";

struct SubcodeText {
    int32_t subcode;
    const char* text;
};

// Scans in order and returns the first match; `other` is the text for a subcode that the table
// does not list.
const char* Lookup(const SubcodeText* table, size_t count, int32_t subcode, const char* other)
{
    for (size_t i = 0; i < count; ++i)
        if (table[i].subcode == subcode) return table[i].text;
    return other;
}

} // namespace

// Shared by all instances and written only in HandleError, just before a dialog is requested.
int32_t OnlineErrorModule::s_iShown = 0;
ONLINE::OnlineErrorPair OnlineErrorModule::s_oLastShownError;
const char* OnlineErrorModule::s_pLastShownText = nullptr;
bool OnlineErrorModule::s_bFailureHeldWhenShown = false;

OnlineErrorModule::Group OnlineErrorModule::GroupOf(int32_t code)
{
    switch (code) {
    case 40:
    case 41: return kGroupJoin;
    case 42: return kGroupHost;
    case 43: return kGroupConnection;
    case 46: return kGroupKick;
    // Every code without a case of its own lands here, including 44 and 45.
    default: return kGroupNetwork;
    }
}

// Picks the group from the code first, then the text from the subcode or the situation. Code 41
// with subcode 11 gives "DIALOG_OL_WRONG_PWD", while code 41 with subcode 3 is not in the join
// table and gives "DIALOG_OL_CANT_JOIN". The subcode plays no part for the host and connection
// groups, and the situation none for the join and kick groups.
const char* OnlineErrorModule::DialogText(int32_t code, int32_t subcode, const Situation& s)
{
    switch (GroupOf(code)) {
    case kGroupJoin: {
        static const SubcodeText kJoin[] = {{1, "DIALOG_OL_ROOM_FULL"},   {2, "DIALOG_OL_GAME_STARTED"},
                                            {11, "DIALOG_OL_WRONG_PWD"},  {12, "DIALOG_OL_DLC_NEEDED"},
                                            {14, "DIALOG_OL_KICKED_JOIN"}, {22, "DIALOG_OL_NEG_FAILED"}};
        return Lookup(kJoin, std::size(kJoin), subcode, "DIALOG_OL_CANT_JOIN");
    }
    // A lost host connection and a match left short of players share the host dialog.
    case kGroupHost:
    case kGroupConnection:
        // Without a session the player is treated like a guest, whatever isHost says. Past this
        // line the player is the host, so the texts speak of being left alone.
        if (!s.hasSession || !s.isHost) return s.inRace ? "DIALOG_OL_HOST_CONN_GAME" : "DIALOG_OL_HOST_CONN_LOST";
        if (s.onlineMode == kTwoPlayerOnlineMode) return s.inRace ? "DIALOG_OL_HOST_ALONE_2P" : "DIALOG_OL_HOST_ALONE_2PLOBB";
        return "DIALOG_OL_HOST_ALONE";
    case kGroupKick: {
        static const SubcodeText kKick[] = {
            {13, "DIALOG_OL_KICKED"}, {14, "DIALOG_OL_KICKED_JOIN"}, {15, "DIALOG_OL_HOST_CONN_TIMEOUT"}};
        return Lookup(kKick, std::size(kKick), subcode, "DIALOG_OL_HOST_CONN_LOST");
    }
    case kGroupNetwork: break;
    }
    // Reached only by the network group, as the other cases return. The same subcode can mean
    // something else here: 22 is a failed negotiation for a join but a firewall text in this
    // switch.
    switch (subcode) {
    case 3: return s.inRace ? "DIALOG_OL_NETWORK_ERROR_GAME" : "DIALOG_OL_NETWORK_ERROR";
    case 13: return "DIALOG_OL_KICKED";
    // The data archive failed its integrity test.
    case 21: return "DIALOG_OL_SHA1_FAILED";
    case 22: return "DIALOG_OL_FIREWALL_CONNECTION";
    case 23: return "DIALOG_OL_ALREADY_SIGNIN";
    default: return s.inRace ? "DIALOG_OL_GS_CONN_LOST_GAME" : "DIALOG_OL_GS_CONN_LOST";
    }
}

OnlineErrorModule::OnlineErrorModule(ONLINE::CXR_OnlineManager* manager)
    : m_pManager(manager ? manager : ONLINE::CXR_OnlineManager::GetInstance())
{
    m_oResponse.Subscribe(&m_oDialogObserver);
}

OnlineErrorModule::~OnlineErrorModule()
{
    // Detaching first clears the sink, so closing the dialog cannot send a label to the flow. The
    // observer is withdrawn last, once no request is open.
    Detach();
    CloseDialog();
    m_oResponse.Unsubscribe(&m_oDialogObserver);
}

IMessageDispatcher* OnlineErrorModule::Dispatcher() const
{
    return m_pDispatcher ? m_pDispatcher : GetMessageDispatcher();
}

void OnlineErrorModule::Attach(IFSMLabelHandler* sink)
{
    m_pSink = sink;
    // A second Attach replaces the sink but does not register the listener again. If AddObserver
    // reports failure, the flag stays false and the next Attach tries once more.
    if (m_pManager && !m_bListening) m_bListening = m_pManager->AddObserver(&m_oErrorListener);
    Enable();
}

void OnlineErrorModule::Detach()
{
    if (m_pManager && m_bListening) m_pManager->RemoveObserver(&m_oErrorListener);
    m_bListening = false;
    m_pSink = nullptr;
}

void OnlineErrorModule::Fire(const char* label) const
{
    if (m_pSink) m_pSink->FireLabel(FSMLabel(label));
}

void OnlineErrorModule::FireJoinErrorLabel()
{
    if (!m_pSink) return;
    const int32_t mode = m_pManager ? m_pManager->GetLobbyRoute() : 0;
    // The lobby route decides where a failed join recovers: 1 goes to the search label, 5 to the
    // friends label, and the rest, or no manager, to the common one.
    Fire(mode == 1 ? "Managable_ErrorSearch_Label" : mode == 5 ? "Managable_ErrorFriends_Label" : kErrorLabel);
}

void OnlineErrorModule::FireHostErrorLabel() { Fire(kErrorLabel); }
void OnlineErrorModule::FireConnectionErrorLabel() { Fire(kErrorLabel); }
void OnlineErrorModule::FireNetworkErrorLabel() { Fire("MM_Error_Label"); }
void OnlineErrorModule::FireKickErrorLabel() { Fire(kErrorLabel); }

void OnlineErrorModule::ErrorListener::OnNotify(IObject*, int32_t event, uintptr_t)
{
    if (event == kEventErrorWaiting) m_pModule->HandleError();
}

OnlineErrorModule::Situation OnlineErrorModule::CurrentSituation() const
{
    Situation s;
    s.onlineMode = DB::GetOnlineConfig().m_iOnlineMode;
    const ONLINE::OnlineSessionBase* session = m_pManager ? m_pManager->GetSession() : nullptr;
    // The online mode is already filled in; the session flags keep their false defaults.
    if (!session) return s;
    s.hasSession = true;
    s.isHost = session->IsHost();
    s.inRace = session->GetPhase() == ONLINE::OnlineSessionBase::kPhaseRace;
    return s;
}

void OnlineErrorModule::HandleError()
{
    if (!m_bEnabled || !m_pSink || !m_pManager) return;
    const ONLINE::OnlineErrorPair error = m_pManager->GetError();
    const Group group = GroupOf(error.m_iCode);
    // A lost connection while the match maker joins ends the session first.
    if (group == kGroupConnection && m_pManager->GetLobbyRoute() == 3)
        if (ONLINE::OnlineSessionBase* session = m_pManager->GetSession()) session->LeaveSession();
    // The Show methods are virtual and return true here. A derived class that returns false for a
    // group suppresses its dialog, and the group's label is fired immediately instead.
    bool shown = false;
    switch (group) {
    case kGroupJoin: shown = ShowJoinErrors(); break;
    case kGroupHost: shown = ShowHostErrors(); break;
    case kGroupConnection: shown = ShowConnectionErrors(); break;
    case kGroupKick: shown = ShowKickErrors(); break;
    case kGroupNetwork: shown = ShowNetworkErrors(); break;
    }
    if (shown) {
        // The situation is read after the possible LeaveSession above, so the text follows the
        // session as it stands now.
        const char* text = DialogText(error.m_iCode, error.m_iSubcode, CurrentSituation());
        ++s_iShown;
        s_oLastShownError = error;
        s_pLastShownText = text;
        s_bFailureHeldWhenShown = m_pManager->HasConnectionFailure();
        ShowDialog(text);
    }
    else FireGroupLabel(group);
    if (group == kGroupNetwork) m_bReset = false;
    // Kept for OnDialogAnswer, which derives the recovery label from it and names it to the
    // manager as the answered error.
    m_oCurrentError = error;
}

void OnlineErrorModule::ForgetMatchError()
{
    if (GroupOf(m_oCurrentError.m_iCode) != kGroupNetwork) m_oCurrentError.Clear();
}

void OnlineErrorModule::FireGroupLabel(Group group)
{
    switch (group) {
    case kGroupJoin: FireJoinErrorLabel(); break;
    case kGroupHost: FireHostErrorLabel(); break;
    case kGroupConnection: FireConnectionErrorLabel(); break;
    case kGroupKick: FireKickErrorLabel(); break;
    case kGroupNetwork: FireNetworkErrorLabel(); break;
    }
}

void OnlineErrorModule::CloseDialog()
{
    if (!IsDialogOpen()) return;
    // Forgotten first: the close's own answer is not the player's.
    const uint64_t request = m_uiDialog;
    m_uiDialog = IMessageDispatcher::kNoRequest;
    if (IMessageDispatcher* dispatcher = Dispatcher()) dispatcher->CloseMessage(request, nullptr, true);
    m_oResponse.Reset();
}

void OnlineErrorModule::ShowDialog(const char* text)
{
    if (m_pManager) {
        // A response the view helper still has pending is finished before the error dialog is
        // posted.
        if (CXR_OLBaseViewHelper* helper = m_pManager->GetViewHelper()) helper->FinishPendingResponse(false);
        m_pManager->EnableErrorReporting(false);
    }
    // One error dialog at a time: the newer error replaces the one on screen.
    if (IsDialogOpen()) {
        CloseDialog();
        if (m_pManager) m_pManager->EnableErrorReporting(true);
    }
    IMessageDispatcher* dispatcher = Dispatcher();
    if (!dispatcher) return;
    DialogManager::DialogParams params;
    params.Set("errortext", ZUN::GVariant::FromText(text));
    const DialogManager::ExpectedResponses expected{"OK"};
    // Storing the request id is what makes IsDialogOpen true; CloseDialog later needs the same id
    // to close the message.
    m_uiDialog = dispatcher->PostMessage(ZUN::CObjectId(kErrorDialog), &m_oResponse, &expected, &params, 0);
}

void OnlineErrorModule::OnDialogAnswer()
{
    // Events that arrive after CloseDialog has dropped the request id end here, so they fire no
    // label.
    if (!IsDialogOpen()) return;
    const ZUN::CObjectId answer = m_oResponse.GetResponseId();
    // An answer that is not final leaves the dialog and the held error untouched, and a later
    // event is awaited.
    if (!IsFinalResponse(answer)) return;
    // Any other final answer still ends the dialog below, but fires no label and does not have the
    // manager forget the error.
    if (answer.EqualsName("OK")) {
        FireGroupLabel(GroupOf(m_oCurrentError.m_iCode));
        // Confirmed, the error is over: the pages read it while its notice was up, and a
        // later try (the right password) must not find it still kept.
        if (m_pManager) m_pManager->ForgetAnsweredError(m_oCurrentError);
    }
    // Reset only after the label and the manager have used the current error. Reporting, switched
    // off in ShowDialog, is switched on again last, when the module is free for another error.
    m_uiDialog = IMessageDispatcher::kNoRequest;
    m_oResponse.Reset();
    m_oCurrentError = ONLINE::OnlineErrorPair{};
    if (m_pManager) m_pManager->EnableErrorReporting(true);
}
