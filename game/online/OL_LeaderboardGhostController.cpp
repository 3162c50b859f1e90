/*
 * Runs the dialogs around fetching a ghost clip and keeps a phase number for the page to read. A
 * download posts its dialog, fills the clip request and calls the online hook; a failed start goes
 * through HandleEvent to the transfer error dialog. The download, mismatch and transfer error
 * dialogs share one request id and answer holder, while service and network errors use a second
 * pair, so a pair is closed before it is posted again. The phase moves on even where no dialog
 * could be posted.
 */
#include "game/online/OL_LeaderboardGhostController.h"

#include <cmath>
#include <cstdio>

#include "game/dialogs/DialogManager.h"
#include "libs/network/GS_System.h"
#include "libs/text/PlixTextsManager.h"
#include "libs/text/TextDictionarySet.h"
#include "libs/text/TextEntry.h"

OL_LeaderboardGhostController::OL_LeaderboardGhostController(Widgets::View* page,
                                                             ZUN::CXR_MetadataRegistryContext* registry,
                                                             IFSMTransitionHandler* labelTarget, CMacroController* owner,
                                                             IMessageDispatcher* dispatcher)
    : ViewController(page, registry, labelTarget, owner), m_pDispatcher(dispatcher), m_clipBuffer(kClipBytes, 0)
{
    // The vector already has its full kClipBytes here. Resizing m_clipBuffer later could move its
    // storage and leave the address handed over here dangling.
    m_clip.clip.SetBlock(m_clipBuffer.data(), uint32_t(m_clipBuffer.size()), true);
}

OL_LeaderboardGhostController::~OL_LeaderboardGhostController()
{
    // The dispatcher was given the addresses of m_response and m_loginResponse, so both requests
    // are closed while those members still exist.
    CloseDialog();
    CloseLoginDialog();
}

IMessageDispatcher* OL_LeaderboardGhostController::Dispatcher() const
{
    // Looked up again at each call when none was given to the constructor; the result can be null,
    // so callers test it.
    return m_pDispatcher ? m_pDispatcher : GetMessageDispatcher();
}

bool OL_LeaderboardGhostController::IsAvailable() const
{
    // The ghost-download state wins over any service check; next the page's hook decides alone,
    // and the login state counts only without a hook.
    if (m_bGhostDownloadState) return true;
    if (m_online.isServiceUsable) return m_online.isServiceUsable();
    const GameSpy::CGS_System* system = GameSpy::CGS_System::GetInstance();
    return system && system->IsLoggedIn();
}

void OL_LeaderboardGhostController::CloseDialog()
{
    if (!IsDialogOpen()) return;
    if (IMessageDispatcher* dispatcher = Dispatcher()) dispatcher->CloseMessage(m_uiDialog, &m_response, true);
    // The id is cleared even without a dispatcher, so IsDialogOpen turns false either way and a
    // second call does nothing.
    m_uiDialog = IMessageDispatcher::kNoRequest;
    m_response.Reset();
}

void OL_LeaderboardGhostController::CloseLoginDialog()
{
    if (!IsLoginDialogOpen()) return;
    if (IMessageDispatcher* dispatcher = Dispatcher()) dispatcher->CloseMessage(m_uiLoginDialog, &m_loginResponse, true);
    m_uiLoginDialog = IMessageDispatcher::kNoRequest;
    m_loginResponse.Reset();
}

void OL_LeaderboardGhostController::StartGhostDownload(int32_t fileId, uint64_t playerId, int64_t value, uint32_t stage)
{
    CloseDialog();
    if (IMessageDispatcher* dispatcher = Dispatcher()) {
        m_response.Reset();
        m_uiDialog = dispatcher->PostMessage(ZUN::CObjectId(kDownloadDialog), &m_response, nullptr, nullptr, 0);
    }
    m_clip.fileId = fileId;
    m_clip.id = playerId;
    m_clip.value = value;
    m_clip.clipSize = 0;
    m_clip.extra.SetInt32(int32_t(stage));
    // Without a hook the result is 0, which counts as a failure like every value other than 1.
    const int32_t started = m_online.startDownload ? m_online.startDownload(m_clip) : 0;
    if (started == 1) {
        m_iPhase = kDownloading;
        return;
    }
    // Nothing started: no transfer result either; the error shown is the transfer's answer.
    m_iTransferResult = started;
    // Runs synchronously: with this class's handler the phase is already kErrorDialog on return.
    // The handler reads m_iTransferResult and not the event's value, so the result has to be
    // stored first.
    HandleEvent(kDownloadErrorEvent, ZUN::GVariant::FromInt(started));
}

std::u16string OL_LeaderboardGhostController::FormatTime(float seconds)
{
    TextLib::TextEntry time;
    TextLib::TextEntry::SetRaceTime(time, seconds, 3, kTimeFormat);
    if (PlixTextsManager* texts = GetPlixTextsManager())
        if (const char16_t* shown = texts->GetText(time); shown && *shown) return shown;
    // Without the format text: minutes, seconds and milliseconds as the format gives them.
    const double ms = std::floor(std::fabs(double(seconds)) * 1000.0 + 0.5);
    // Rounded to whole milliseconds before splitting, so the parts carry correctly: 83.4567 s
    // gives 83457, shown as "01:23.457". Minutes are not wrapped into hours: 3600 s gives
    // "60:00.000".
    const long long whole = (long long)ms;
    char text[48];
    std::snprintf(text, sizeof text, "%s%02lld:%02lld.%03lld", seconds < 0.0f ? "-" : "", whole / 60000,
                  (whole / 1000) % 60, whole % 1000);
    std::u16string out;
    for (const char* c = text; *c; ++c) out.push_back(char16_t(*c));
    return out;
}

void OL_LeaderboardGhostController::AskClipMismatch(float recordedTime, float currentTime)
{
    CloseDialog();
    if (IMessageDispatcher* dispatcher = Dispatcher()) {
        DialogManager::ExpectedResponses expected{"YES", "NO"};
        DialogManager::DialogParams params;
        params.Set("rtime", ZUN::GVariant::FromWideText(FormatTime(recordedTime)));
        params.Set("ctime", ZUN::GVariant::FromWideText(FormatTime(currentTime)));
        m_response.Reset();
        m_uiDialog = dispatcher->PostMessage(ZUN::CObjectId(kMismatchDialog), &m_response, &expected, &params, 0);
    }
    // Set even when no dispatcher took the question; IsDialogOpen tells whether one was posted.
    m_iPhase = kAsking;
}

// Maps a code to the name of a text, not to the text itself. Codes not listed, including the 0 of
// a missing download hook, get the general clip error.
const char* OL_LeaderboardGhostController::GetDownloadErrorText(int32_t code)
{
    switch (code) {
    case 7: return "DIALOG_OL_CLIP_NOT_AVAIL";
    case 14:
    case 15: return "DIALOG_OL_CLIP_NO_LOGIN";
    case 16: return "DIALOG_OL_CLIP_NO_PRIV";
    case 17: return "DIALOG_OL_CLIP_FRIEND_ONLY";
    case 18: return "DIALOG_OL_CLIP_TIMEOUT";
    default: return "DIALOG_OL_CLIP_ERROR";
    }
}

// Overwrites the request id, so the caller closes the holder's earlier dialog first. Without a
// dispatcher neither the id nor the answer is touched, and the holder stays closed.
void OL_LeaderboardGhostController::PostError(uint64_t& request, AsyncMessageResponse& response, const char* text)
{
    IMessageDispatcher* dispatcher = Dispatcher();
    if (!dispatcher) return;
    DialogManager::ExpectedResponses expected{"OK"};
    DialogManager::DialogParams params;
    params.Set("errortext", ZUN::GVariant::FromText(text ? text : ""));
    response.Reset();
    request = dispatcher->PostMessage(ZUN::CObjectId(kErrorDialogId), &response, &expected, &params, 0);
}

void OL_LeaderboardGhostController::ShowDownloadError(int32_t code)
{
    m_iTransferResult = code;
    if (IsAvailable()) {
        CloseDialog();
        PostError(m_uiDialog, m_response, GetDownloadErrorText(code));
    }
    m_iPhase = kErrorDialog;
}

void OL_LeaderboardGhostController::ShowServiceError(int32_t code)
{
    if (!IsAvailable()) {
        // Without a dialog a service error ends in the network error phase, but m_bNetworkError
        // keeps its value, unlike in ShowNetworkError.
        m_iPhase = kNetworkErrorDialog;
        return;
    }
    const char* text = m_online.errorText ? m_online.errorText(code) : nullptr;
    // One dialog per holder: a second error replaces the first rather than orphaning it.
    CloseLoginDialog();
    PostError(m_uiLoginDialog, m_loginResponse, text ? text : "DIALOG_OL_NETWORK_ERROR");
    m_iPhase = kServiceErrorDialog;
}

void OL_LeaderboardGhostController::ShowNetworkError()
{
    m_bNetworkError = true;
    if (IsAvailable()) {
        CloseLoginDialog();
        PostError(m_uiLoginDialog, m_loginResponse, "DIALOG_OL_NETWORK_ERROR");
    }
    m_iPhase = kNetworkErrorDialog;
}

void OL_LeaderboardGhostController::HandleEvent(const char* name, const ZUN::GVariant& value)
{
    if (name && ZUN::CObjectId(name).EqualsName(kDownloadErrorEvent)) {
        // ShowDownloadError closes the old dialog only when the page is available; closing it here
        // too removes the download dialog in the other case.
        CloseDialog();
        ShowDownloadError(m_iTransferResult);
        return;
    }
    ViewController::HandleEvent(name, value);
}
