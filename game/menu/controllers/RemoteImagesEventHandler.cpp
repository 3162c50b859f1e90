/*
 * Maps the result of a photo-sharing task to a dialog and a decision, and lets Poll read the
 * player's answer from the dialogs' state.
 */
#include "game/menu/controllers/RemoteImagesEventHandler.h"

#include "game/menu/controllers/PhotoShareDialogs.h"
#include "libs/network/base/OnlineTaskResult.h"

int32_t RemoteImagesEventHandler::OnResult(const OnlineTaskResult& result)
{
    if (!result.IsSourceZero()) {
        m_dialogs.ShowResultError(result);
        return kWait;
    }
    switch (result.GetCode()) {
    case 0:
        if (!m_bReportSuccess) return kGoOn;
        m_dialogs.ShowUploadDone();
        return kWait;
    // This code lets the task continue without any dialog, whatever m_bReportSuccess says.
    case 2:
        return kGoOn;
    case kStorageFull:
        m_dialogs.AskStorageFull();
        return kWait;
    default:
        m_dialogs.ShowResultError(result);
        return kWait;
    }
}

int32_t RemoteImagesEventHandler::Poll()
{
    if (m_dialogs.GetStateIfYes() != 0) return kGoOn;
    if (m_dialogs.GetStateIfNo() != 0) return kAbort;
    // Neither answer is set yet, so the task keeps waiting.
    return kWait;
}

void RemoteImagesEventHandler::OnClosed() { m_dialogs.CloseQuestion(); }
