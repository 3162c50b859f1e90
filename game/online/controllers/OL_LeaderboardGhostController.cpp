/*
 * Downloads another player's ghost, checks it and stores it in the online slot, as a state machine
 * that Update steps through m_iPhase. BeginDownload starts the transfer; a received clip is
 * decoded, its time compared with the row's, and the player asked if they differ too much.
 * SaveGameDelegate then fills the slot and runs the save flow, whose closing label comes back
 * through FireLabel and HandleEvent. Progress, question and download error dialogs share
 * m_uiDialog and m_response, while service and network errors use the login pair, so both kinds
 * can be open together.
 */
#include "game/online/controllers/OL_LeaderboardGhostController.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "game/dialogs/DialogManager.h"
#include "libs/network/service/GS_System.h"
#include "libs/text/PlixTextsManager.h"
#include "libs/text/TextDictionarySet.h"
#include "libs/text/TextEntry.h"

OL_LeaderboardGhostController::OL_LeaderboardGhostController(Widgets::View* page,
                                                             ZUN::CXR_MetadataRegistryContext* registry,
                                                             IFSMTransitionHandler* labelTarget, CMacroController* owner,
                                                             IMessageDispatcher* dispatcher)
    : OL_LeaderboardBaseController(page, registry, labelTarget, owner), m_pDispatcher(dispatcher), m_clipBuffer(kClipBytes, 0)
{
    // The clip's block points into m_clipBuffer and ReadClip reads that buffer directly, so the
    // vector must not be resized or replaced while this controller lives.
    m_clip.clip.SetBlock(m_clipBuffer.data(), uint32_t(m_clipBuffer.size()), true);
}

OL_LeaderboardGhostController::~OL_LeaderboardGhostController()
{
    // Nothing of this page may run on: its transfer stops and the mode no longer waits.
    if (m_online.cancelDownload) m_online.cancelDownload();
    SetDownloadMark(false);
    // Open dialogs were given pointers to the response members, so they are closed before those
    // members are destroyed.
    CloseDialog();
    CloseLoginDialog();
}

IMessageDispatcher* OL_LeaderboardGhostController::Dispatcher() const
{
    return m_pDispatcher ? m_pDispatcher : GetMessageDispatcher();
}

// A raised m_bGhostDownloadState counts as available whatever the login says. After that the
// isServiceUsable callback decides, and the service's own login state is asked only when no
// callback is set.
bool OL_LeaderboardGhostController::IsAvailable() const
{
    if (m_bGhostDownloadState) return true;
    if (m_online.isServiceUsable) return m_online.isServiceUsable();
    const GameSpy::CGS_System* system = GameSpy::CGS_System::GetInstance();
    return system && system->IsLoggedIn();
}

void OL_LeaderboardGhostController::CloseDialog()
{
    if (!IsDialogOpen()) return;
    if (IMessageDispatcher* dispatcher = Dispatcher()) dispatcher->CloseMessage(m_uiDialog, &m_response, true);
    // The id and the answer are dropped together, even without a dispatcher, so Update cannot take
    // an old answer for that of the next dialog. With no open request the function returns early,
    // so it may be called repeatedly.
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

// Opens the progress dialog, fills in the request and starts the transfer. Only a return of 1
// counts as started; a missing callback gives 0 and takes the error path within this same call,
// which closes the dialog just posted.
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
    // Zeroed so that the size of an earlier clip cannot be taken for this one's.
    m_clip.clipSize = 0;
    m_clip.extra.SetInt32(int32_t(stage));
    const int32_t started = m_online.startDownload ? m_online.startDownload(m_clip) : 0;
    if (started == 1) {
        m_iPhase = kDownloading;
        return;
    }
    // Nothing started: no transfer result either; the error shown is the transfer's answer.
    m_iTransferResult = started;
    // The handler shows m_iTransferResult and not the value passed along, so the member has to be
    // set before this call.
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
    // Rounding to whole milliseconds comes before the split, so carries work: 59.9996 s becomes
    // 60000 and shows as 01:00.000, and 83.4567 s becomes 83457 and shows as 01:23.457.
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
        // "rtime" is the time of the leaderboard row and "ctime" the one read from the clip, in
        // the order StepReceived passes them.
        params.Set("rtime", ZUN::GVariant::FromWideText(FormatTime(recordedTime)));
        params.Set("ctime", ZUN::GVariant::FromWideText(FormatTime(currentTime)));
        m_response.Reset();
        m_uiDialog = dispatcher->PostMessage(ZUN::CObjectId(kMismatchDialog), &m_response, &expected, &params, 0);
    }
    m_iPhase = kAsking;
}

// Gives a text key, not the shown text. The codes named here are all non-critical in
// IsCriticalCode; codes 3 and 8 to 10 are non-critical too but get the general text.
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

// Writes the new request id into the caller's own variable, so the matching close function can
// find the dialog later. The response must outlive the dialog. Without a dispatcher the id and the
// response stay unchanged.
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
        m_iPhase = kNetworkErrorDialog;
        return;
    }
    // The callback may know a text for the code; a null answer falls back to the general network
    // error.
    const char* text = m_online.errorText ? m_online.errorText(code) : nullptr;
    // One dialog per holder: a second error replaces the first rather than orphaning it.
    CloseLoginDialog();
    PostError(m_uiLoginDialog, m_loginResponse, text ? text : "DIALOG_OL_NETWORK_ERROR");
    m_iPhase = kServiceErrorDialog;
}

void OL_LeaderboardGhostController::ShowNetworkError()
{
    // Raised so that the login check in Update does not report the loss a second time.
    m_bNetworkError = true;
    if (IsAvailable()) {
        CloseLoginDialog();
        PostError(m_uiLoginDialog, m_loginResponse, "DIALOG_OL_NETWORK_ERROR");
    }
    m_iPhase = kNetworkErrorDialog;
}

// Takes the events this class sends itself from Update, StartGhostDownload and the save delegate,
// and leaves unknown ones to the base. A null name is compared as an empty one here.
void OL_LeaderboardGhostController::HandleEvent(const char* name, const ZUN::GVariant& value)
{
    const ZUN::CObjectId event(name ? name : "");
    if (event.EqualsName(kDownloadErrorEvent)) {
        CloseDialog();
        ShowDownloadError(m_iTransferResult);
        return;
    }
    if (event.EqualsName("SAVE_OP_COMPL")) {
        // Back to idle mode first, so a further label from the save flow is ignored.
        m_delegate.Reset();
        if (m_bOutsideOnline) {
            // The saved ghost races as the opponent; the dialog closes once it is ready.
            if (m_game.registerOpponent) m_game.registerOpponent(GameData::GetLoadedPhantomId(kOnlineSlot), m_clip.id);
            m_iPhase = kRegistering;
        } else {
            CloseDialog();
            m_iPhase = kDone;
            SetDownloadMark(false);
        }
        return;
    }
    // Reached by a NO to the time question as well as by a failed or abandoned save. The phase
    // goes straight to idle, so DOWNLOAD_COMPLETED, which only kDone fires, is not sent.
    if (event.EqualsName("SAVE_OP_INTERRUPT")) {
        CloseDialog();
        m_delegate.Reset();
        m_iPhase = kIdle;
        SetDownloadMark(false);
        return;
    }
    if (event.EqualsName("ERROR_CRITICAL")) {
        FireLabel("OL_DOWNLOAD_ERROR");
        return;
    }
    // A non-critical error needs nothing more once confirmed: the page stays open and the base
    // does not see the event.
    if (event.EqualsName("ERROR_CONFIRM")) return;
    OL_LeaderboardBaseController::HandleEvent(name, value);
}

// Decides whether confirming an error fires OL_DOWNLOAD_ERROR. Code 7 gives false and the player
// stays on the page; code 0, from a transfer that never started, gives true.
bool OL_LeaderboardGhostController::IsCriticalCode(int32_t code)
{
    return !(code == 3 || (code >= 7 && code <= 10) || (code >= 14 && code <= 18));
}

void OL_LeaderboardGhostController::SetDownloadMark(bool on)
{
    if (m_game.setDownloadMark) m_game.setDownloadMark(on);
}

void OL_LeaderboardGhostController::RunSave(const SaveOperation& operation)
{
    if (m_game.runSave) m_game.runSave(operation);
}

void OL_LeaderboardGhostController::BeginDownload(const ZUN::CObjectId& stage, int32_t fileId, uint64_t playerId,
                                                  int64_t value, float rowTime)
{
    SetDownloadMark(true);
    // The stage and the row's time are kept now because they are needed only after the transfer:
    // the stage to accept the stored ghost, the time to compare with the clip's.
    m_delegate.Init(stage);
    m_fRowTime = rowTime;
    StartGhostDownload(fileId, playerId, value, stage.Hash32());
}

// Runs twice for each saved clip, in StepReceived for the time and in SaveDownloadedGhost for the
// data, so the buffer must stay unchanged in between. A negative size counts as zero bytes.
bool OL_LeaderboardGhostController::ReadClip(GameData::PhantomDataSlots::PhantomDataStruct& ghost)
{
    // Only the bytes received count; a clip claiming more than its buffer is cut to it.
    const size_t size = std::min(size_t(m_clip.clipSize > 0 ? uint32_t(m_clip.clipSize) : 0u), m_clipBuffer.size());
    return m_reader.Read(m_clipBuffer.data(), size, ghost, nullptr);
}

void OL_LeaderboardGhostController::StepDownloading()
{
    if (!IsDialogOpen()) return;
    // The cancel is looked at before the poll, so it wins over a transfer that finishes in the
    // same step.
    if (m_response.GetResponseId().EqualsName("CANCELED")) {
        if (m_online.cancelDownload) m_online.cancelDownload();
        // The dialog closed itself with that answer.
        m_uiDialog = IMessageDispatcher::kNoRequest;
        m_response.Reset();
        m_iPhase = kIdle;
        SetDownloadMark(false);
        return;
    }
    NET::GameClipHelperResult result;
    // State 1 means still running and is preset, so without a poll callback the phase simply
    // stays. State 0 means received, 2 ends quietly without an error dialog, and other values are
    // shown as error codes.
    result.state = 1;
    if (m_online.pollDownload) result = m_online.pollDownload();
    switch (result.state) {
    case 1: break;
    case 0:
        m_iPhase = kReceived;
        break;
    case 2:
        CloseDialog();
        m_iPhase = kIdle;
        SetDownloadMark(false);
        break;
    default:
        m_iTransferResult = result.state;
        HandleEvent(kDownloadErrorEvent, ZUN::GVariant::FromInt(result.state));
        break;
    }
}

void OL_LeaderboardGhostController::StepReceived()
{
    GameData::PhantomDataSlots::PhantomDataStruct ghost(kGhostSlotBytes);
    if (!ReadClip(ghost)) {
        m_iPhase = kCorrupt;
        return;
    }
    const float clipTime = ghost.header.VehicleResults.fRaceTime;
    // A difference of exactly kMismatchSeconds already asks. The ghost decoded here serves only
    // for this comparison and is dropped on return.
    if (std::fabs(clipTime - m_fRowTime) >= kMismatchSeconds) AskClipMismatch(m_fRowTime, clipTime);
    else m_iPhase = kSaving;
}

// Runs one phase step per call, after the login check. That check is limited to the idle and done
// phases, so it does not break into a running download or save.
void OL_LeaderboardGhostController::Update(float)
{
    // Outside the online mode a lost login ends the page, once.
    if (m_bOutsideOnline && !m_bNetworkError && !m_bLoginPending && (m_iPhase == kIdle || m_iPhase == kDone)) {
        // The callback is asked directly because IsAvailable would answer true while
        // m_bGhostDownloadState is raised.
        const bool loggedIn = m_online.isServiceUsable ? m_online.isServiceUsable() : IsAvailable();
        if (!loggedIn) {
            // The lost service is the very thing to tell: the dialog shows without it.
            m_bNetworkError = true;
            CloseLoginDialog();
            PostError(m_uiLoginDialog, m_loginResponse, "DIALOG_OL_NETWORK_ERROR");
            m_iPhase = kNetworkErrorDialog;
        }
    }
    switch (m_iPhase) {
    case kDownloading: StepDownloading(); break;
    case kErrorDialog:
        if (m_response.GetResponseId().EqualsName("OK")) {
            // An answered dialog is only forgotten, not closed through the dispatcher. The phase
            // turns idle before the event, so whatever the handler sets is not overwritten.
            m_uiDialog = IMessageDispatcher::kNoRequest;
            m_response.Reset();
            m_iPhase = kIdle;
            HandleEvent(IsCriticalCode(m_iTransferResult) ? "ERROR_CRITICAL" : "ERROR_CONFIRM", ZUN::GVariant());
        }
        break;
    case kServiceErrorDialog:
    case kNetworkErrorDialog:
        if (m_loginResponse.GetResponseId().EqualsName("OK")) {
            m_uiLoginDialog = IMessageDispatcher::kNoRequest;
            // The phase stays as it is here, so it is the cleared answer that keeps BACK from
            // firing again on the next update.
            m_loginResponse.Reset();
            FireLabel("BACK");
        }
        break;
    case kReceived: StepReceived(); break;
    case kAsking: {
        const ZUN::CObjectId answer = m_response.GetResponseId();
        if (answer.EqualsName("NO")) {
            m_uiDialog = IMessageDispatcher::kNoRequest;
            m_response.Reset();
            HandleEvent("SAVE_OP_INTERRUPT", ZUN::GVariant());
        } else if (answer.EqualsName("YES")) {
            m_uiDialog = IMessageDispatcher::kNoRequest;
            m_response.Reset();
            // The save itself starts with the next Update.
            m_iPhase = kSaving;
        }
        break;
    }
    case kRegistering:
        if (m_game.isOpponentReady && m_game.isOpponentReady()) {
            CloseDialog();
            m_iPhase = kDone;
            SetDownloadMark(false);
        }
        break;
    case kSaving:
        // On failure SaveDownloadedGhost has already set kCorrupt, so the phase is changed here
        // only on success. Either way kSaving is left and the save is not started twice.
        if (m_delegate.SaveDownloadedGhost()) m_iPhase = kSaveRunning;
        break;
    case kDone:
        FireLabel("DOWNLOAD_COMPLETED");
        // Leaving kDone at once makes the label fire a single time per download.
        m_iPhase = kIdle;
        break;
    case kCorrupt:
        CloseDialog();
        CloseLoginDialog();
        FireLabel("GHOST_CORRUPT");
        m_iPhase = kIdle;
        break;
    default: break; // idle or saving: the save state runs on its own
    }
}

// The save delegate.

void OL_LeaderboardGhostController::SaveGameDelegate::Reset() { m_iMode = kIdleMode; }

void OL_LeaderboardGhostController::SaveGameDelegate::LoadLocalGhost()
{
    // FireLabel reads the flow's answer by this mode, so it is set before the flow runs.
    // PROCEED_MC then moves the owner to kSaving, while another label interrupts.
    m_iMode = kLoading;
    m_owner.RunSave({ZUN::CObjectId("Phantom"), ZUN::CObjectId("AutoLoadFlow"), ZUN::CObjectId("PhantomHelper"),
                     ZUN::CObjectId()});
}

// Decodes the clip, names the ghost, stores it in the online slot and verifies the slot before
// starting the save flow. Returns false with the phase at kCorrupt when decoding or verification
// fails, and no save is run then.
bool OL_LeaderboardGhostController::SaveGameDelegate::SaveDownloadedGhost()
{
    m_iMode = kSavingGhost;
    GameData::PhantomDataSlots::PhantomDataStruct ghost(kGhostSlotBytes);
    if (!m_owner.ReadClip(ghost)) {
        m_owner.SetPhase(kCorrupt);
        return false;
    }
    // The ghost shows under the dictionary's name for online ghosts.
    std::u16string name = u"_";
    if (PlixTextsManager* texts = GetPlixTextsManager())
        if (const char16_t* text = texts->GetText(kOnlineGhostName, 0); text && *text) name = text;
    // Named before StoreFrom, so the stored copy carries the shown name; "_" remains when the
    // dictionary has no text.
    ghost.SetPilotName(name.c_str());
    GameData::PhantomDataSlots& slots = m_owner.GetGhostSlots();
    slots.StoreFrom(kOnlineSlot, ghost, true);
    // Kept only when the slot now holds this very ghost, of the chosen stage and long enough.
    const GameData::PhantomDataSlots::Slot* online = slots.GetSlot(kOnlineSlot);
    // Matching checksums show that the slot took this ghost and does not still hold an earlier
    // one.
    if (!online || !online->header.m_bUsed || online->header.Checksum != ghost.header.Checksum ||
        !GameData::DownloadedGhostReader::IsAcceptedOnline(online->header, m_stage)) {
        m_owner.SetPhase(kCorrupt);
        return false;
    }
    if (m_owner.m_game.handOnlineGhost)
        m_owner.m_game.handOnlineGhost(kOnlineSlot, online->header.PilotName, *online, m_owner.m_clip.id);
    m_owner.RunSave({ZUN::CObjectId("Phantom"), ZUN::CObjectId("AutoSaveFlow"), ZUN::CObjectId("PhantomHelper"),
                     ZUN::CObjectId("ForceOnline")});
    return true;
}

// Receives the save flow's closing label. Anything but PROCEED_MC, a null label included, counts
// as an interruption; in idle mode the label has no effect, and the return value is 1 in each
// case.
int32_t OL_LeaderboardGhostController::SaveGameDelegate::FireLabel(const char* label)
{
    const bool proceed = label && ZUN::CObjectId(label).EqualsName("PROCEED_MC");
    if (m_iMode == kSavingGhost) {
        m_owner.HandleEvent(proceed ? "SAVE_OP_COMPL" : "SAVE_OP_INTERRUPT", ZUN::GVariant());
    } else if (m_iMode == kLoading) {
        if (proceed) m_owner.SetPhase(kSaving);
        else m_owner.HandleEvent("SAVE_OP_INTERRUPT", ZUN::GVariant());
    }
    return 1;
}
