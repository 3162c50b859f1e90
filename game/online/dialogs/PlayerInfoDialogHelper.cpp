/*
 * Opens and closes one dialog through the dispatcher, with m_response as the holder of its answer.
 * The request id and that answer together tell whether the dialog is open, and both showing and
 * hiding check this first.
 */
#include "game/online/dialogs/PlayerInfoDialogHelper.h"

#include <string>

#include "game/dialogs/DialogManager.h"
#include "game/dialogs/DialogResponseIds.h"

PlayerInfoDialogHelper::PlayerInfoDialogHelper(IMessageDispatcher* dispatcher) : m_pDispatcher(dispatcher)
{
    m_response.SetResponse(kClosedResponseId, ZUN::GVariant());
}

PlayerInfoDialogHelper::~PlayerInfoDialogHelper()
{
    // The dispatcher would otherwise answer into a holder that is gone.
    if (IsOpen())
        if (IMessageDispatcher* dispatcher = Dispatcher()) dispatcher->CloseMessage(m_uiRequest, &m_response, true);
}

IMessageDispatcher* PlayerInfoDialogHelper::Dispatcher() const
{
    return m_pDispatcher ? m_pDispatcher : GetMessageDispatcher();
}

bool PlayerInfoDialogHelper::IsOpen() const
{
    // Both tests are needed: when the dialog is answered by the player, m_uiRequest keeps its old
    // value and only the answer shows that it is over.
    return m_uiRequest != IMessageDispatcher::kNoRequest && m_response.GetResponseId().IsEqual(kWaitingResponseId);
}

void PlayerInfoDialogHelper::ShowPlayerInfo(bool show, bool kilometers, uint64_t player, bool retrieve,
                                            const char16_t* nick)
{
    IMessageDispatcher* dispatcher = Dispatcher();
    if (!dispatcher) return;
    if (!show) {
        if (!IsOpen()) return;
        // The waiting answer is overwritten before closing, so IsOpen() is already false whatever
        // CloseMessage does with the holder.
        m_response.SetResponse(ZUN::CObjectId(), ZUN::GVariant());
        dispatcher->CloseMessage(m_uiRequest, &m_response, true);
        m_uiRequest = IMessageDispatcher::kNoRequest;
        return;
    }
    if (IsOpen()) return;
    DialogManager::DialogParams params;
    // Values are sent as text in the form PlayerInfoDialog::OnShow parses: player 1234 becomes
    // "1234", flags become "TRUE" or "FALSE".
    params.Set("PLAYER_GUID", ZUN::GVariant::FromText(std::to_string(player)));
    params.Set("RETRIEVE_STATS", ZUN::GVariant::FromText(retrieve ? "TRUE" : "FALSE"));
    params.Set("KILOMETERS", ZUN::GVariant::FromText(kilometers ? "TRUE" : "FALSE"));
    if (nick && *nick) params.Set("PLAYER_NICK", ZUN::GVariant::FromWideText(nick));
    // Drops the previous dialog's answer before the holder is handed out again.
    m_response.Reset();
    m_uiRequest = dispatcher->PostMessage(ZUN::CObjectId(kDialog), &m_response, nullptr, &params, 0);
}
