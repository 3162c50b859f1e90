/*
 * Carries one ghost from the game's module to the record storage as a state machine driven by
 * Step. Setup copies the ghost, its recording and the track, Start picks the first state, and the
 * handler of the current state moves on through SetState, which also tells the observers. Login
 * and clip results arrive through two listeners, while dialog answers are polled from response
 * objects. Setup has to come before Start, because validation and the clip work on the copies it
 * takes.
 */
#include "game/flow/modes/PhantomUploadFlowHelper.h"

#include <algorithm>
#include <cstring>

#include "game/dialogs/DialogManager.h"
#include "game/flow/modules/DefaultPhantomModule.h"
#include "game/flow/modules/DefaultPlayerChoicesModule.h"
#include "game/flow/modules/IPlayerCustomDataModule.h"
#include "game/gamedata/reflection/SaveSerializers.h"
#include "libs/db/Database.h"
#include "libs/db/Queries.h"
#include "libs/db/StageRecords.h"
#include "libs/db/progression/UnlockableMng.h"
#include "libs/iolib/DataIntegrity.h"
#include "libs/network/service/GS_System.h"
#include "libs/onlinelib/ILoginModule.h"
#include "libs/onlinelib/OnlineManager.h"
#include "libs/onlinelib/StatKeys.h"
#include "libs/onlinelib/TimeStatValue.h"
#include "libs/savesystem/BinaryObjectCodec.h"
#include "libs/savesystem/Profile.h"
#include "libs/savesystem/ProfileMng.h"
#include "libs/savesystem/SerializerTable.h"

PhantomUploadFlowHelper::PhantomUploadFlowHelper(ONLINE::OnlineManagerBase* online, IMessageDispatcher* dispatcher,
                                                 OnlineKit::RecordStorage* storage)
    : m_clipBlock(size_t(kClipBytes), 0), m_clipHelper(storage), m_pOnline(online), m_pDispatcher(dispatcher)
{
    // The clip gets a pointer into m_clipBlock, so that vector must keep its size; FillClip
    // rewrites it in place.
    m_clip.clip.SetBlock(m_clipBlock.data(), uint32_t(m_clipBlock.size()), true);
    m_clipHelper.AddListener(&m_clipListener);
}

PhantomUploadFlowHelper::~PhantomUploadFlowHelper()
{
    m_clipHelper.RemoveListener(&m_clipListener);
    // The listener is a member of this object, so a login still under way must not be left holding
    // it.
    if (ONLINE::OnlineManagerBase* online = Online())
        if (ONLINE::ILoginModule* login = online->GetLoginModule()) login->RemoveListener(&m_loginListener);
    CloseCancelDialog();
    CloseErrorDialog();
}

IMessageDispatcher* PhantomUploadFlowHelper::Dispatcher() const
{
    return m_pDispatcher ? m_pDispatcher : GetMessageDispatcher();
}

ONLINE::OnlineManagerBase* PhantomUploadFlowHelper::Online() const
{
    return m_pOnline ? m_pOnline : ONLINE::CXR_OnlineManager::GetInstance();
}

void PhantomUploadFlowHelper::Setup(IPhantomModule* ghosts, IPlayerChoices* choices, bool showDialogs)
{
    CloseCancelDialog();
    // Only slot 0 is uploaded. Header and recording are copied, so later changes to the slot do
    // not reach an upload already set up. A missing ghost leaves an empty header and m_bHasGhost
    // false, which StepValidate refuses; a missing recording is caught later, in FillClip.
    const GameData::PhantomDataSlots::Header* ghost = ghosts ? ghosts->GetGhost(0) : nullptr;
    const std::vector<uint8_t>* data = ghosts ? ghosts->GetRecording(0) : nullptr;
    m_bHasGhost = ghost != nullptr;
    m_ghost = ghost ? *ghost : GameData::PhantomDataSlots::Header();
    m_ghostData = data ? *data : std::vector<uint8_t>();
    m_pTrack = choices ? DB::FindTrack(choices->GetTrackKey()) : nullptr;
    m_bShowDialogs = showDialogs;
}

void PhantomUploadFlowHelper::Start(bool logInFirst)
{
    // This sets the first state and tells the observers, but the work itself waits for the next
    // Step. Observers therefore have to be added before this call to hear the first state.
    SetState(logInFirst ? kLogin : kLoggedIn);
}

void PhantomUploadFlowHelper::SetState(int32_t state)
{
    // The state is stored before the notification, so an observer that asks GetState gets the new
    // one.
    m_iState = state;
    Notify(kStateChanged, uintptr_t(uint32_t(state)));
}

void PhantomUploadFlowHelper::Step()
{
    // One handler runs per call. From kLoggedIn the first Step gives kValidate, the second
    // kStartUpload, the third kUploading, and the fourth is the first to look at the transfer's
    // result.
    switch (m_iState) {
    case kLogin: StepLogin(); break;
    case kLoggedIn: SetState(kValidate); break;
    case kLoginFailed: StepLoginFailed(); break;
    case kValidate: StepValidate(); break;
    case kInvalid: StepInvalid(); break;
    case kStartUpload: StepStartUpload(); break;
    case kUploading: StepWaitUpload(); break;
    case kUploaded: StepUploaded(); break;
    case kUploadFailed: StepUploadFailed(); break;
    case kLoginCancelled: StepLoginCancelled(); break;
    case kUploadCancelled: StepUploadCancelled(); break;
    // kIdle and kWaitLogin land here. A waiting login is moved on by OnLoginEvent, not by
    // stepping.
    default: break;
    }
    // Looked at after the state's own step: if the upload ended in this very step, Cancel finds
    // kUploaded or kUploadFailed and leaves the result alone.
    CheckCancelDialog();
}

void PhantomUploadFlowHelper::ShowCancelDialog()
{
    if (IsCancelDialogOpen()) return;
    IMessageDispatcher* dispatcher = Dispatcher();
    if (!dispatcher) return;
    m_uiCancelDialog = dispatcher->PostMessage(ZUN::CObjectId(kCancelDialog), &m_cancelResponse, nullptr, nullptr, 0);
}

void PhantomUploadFlowHelper::CloseCancelDialog()
{
    if (!IsCancelDialogOpen()) return;
    if (IMessageDispatcher* dispatcher = Dispatcher()) dispatcher->CloseMessage(m_uiCancelDialog, &m_cancelResponse, true);
    // The id is what marks the dialog as open, so it is cleared even when no dispatcher was there
    // to close it.
    m_uiCancelDialog = IMessageDispatcher::kNoRequest;
    m_cancelResponse.Reset();
}

void PhantomUploadFlowHelper::CloseErrorDialog()
{
    if (!IsErrorDialogOpen()) return;
    if (IMessageDispatcher* dispatcher = Dispatcher()) dispatcher->CloseMessage(m_uiErrorDialog, &m_errorResponse, true);
    m_uiErrorDialog = IMessageDispatcher::kNoRequest;
    m_errorResponse.Reset();
}

void PhantomUploadFlowHelper::Cancel()
{
    // Only the state changes here; the next Step stops the transfer where needed and notifies. In
    // the states not listed a confirmed cancel has no effect.
    switch (m_iState) {
    case kLogin:
    case kWaitLogin: SetState(kLoginCancelled); break;
    case kValidate:
    case kStartUpload:
    case kUploading: SetState(kUploadCancelled); break;
    default: break;
    }
}

void PhantomUploadFlowHelper::CheckCancelDialog()
{
    if (!IsCancelDialogOpen()) return;
    const ZUN::CObjectId answer = m_cancelResponse.GetResponseId();
    // Either answer drops the request id without CloseMessage, and "CONTINUE" leaves the upload as
    // it is. While there is no answer yet, the dialog stays open and is asked again at the next
    // Step.
    if (answer.EqualsName("CANCEL_CONFIRM")) {
        m_uiCancelDialog = IMessageDispatcher::kNoRequest;
        m_cancelResponse.Reset();
        Cancel();
    } else if (answer.EqualsName("CONTINUE")) {
        m_uiCancelDialog = IMessageDispatcher::kNoRequest;
        m_cancelResponse.Reset();
    }
}

void PhantomUploadFlowHelper::OnLoginEvent(ONLINE::LoginEvent event)
{
    // Kept for StepLoginFailed, which turns its code into the dialog text.
    m_lastLogin = event;
    if (event.kind == ONLINE::LoginEvent::kSucceeded) {
        SetState(kLoggedIn);
        Notify(kLoginSucceeded, 0);
    } else if (event.kind == ONLINE::LoginEvent::kFailed) {
        SetState(kLoginFailed);
        // Run at once so that the error dialog is posted with the event, without waiting for a
        // Step. Later Steps then poll that dialog for its answer.
        StepLoginFailed();
    }
}

void PhantomUploadFlowHelper::OnClipResult(NET::GameClipHelperResult result)
{
    // The result is just recorded. StepWaitUpload acts on it, so the state changes inside Step and
    // not in the middle of the helper's callback.
    m_lastClipResult = result;
}

void PhantomUploadFlowHelper::StepLogin()
{
    // The outcome comes through OnLoginEvent, possibly before Login returns. That is why the state
    // is compared with kLogin again before it becomes kWaitLogin: otherwise an immediate success
    // would be overwritten and the flow would wait for an event already received.
    ONLINE::OnlineManagerBase* online = Online();
    ONLINE::ILoginModule* login = online ? online->GetLoginModule() : nullptr;
    // Without a login module there is no way online: the attempt fails as a login would.
    if (!login) {
        OnLoginEvent({ONLINE::LoginEvent::kFailed, 0, OnlineLogin_NotStarted});
        return;
    }
    // An answer given at once has moved the state through OnLoginEvent already.
    if (login->Login(&m_loginListener, false, false, false) == OnlineLogin_Running && m_iState == kLogin)
        SetState(kWaitLogin);
}

void PhantomUploadFlowHelper::ShowErrorStep(const char* text, int32_t notification)
{
    // Without dialogs the given notification is not sent; observers hear just the change to kIdle.
    if (!m_bShowDialogs) {
        SetState(kIdle);
        return;
    }
    IMessageDispatcher* dispatcher = Dispatcher();
    if (!IsErrorDialogOpen()) {
        // The cancel question has lost its meaning once the flow has failed, and it would
        // otherwise stand beside the error.
        CloseCancelDialog();
        // With nowhere to ask, the player cannot answer: the flow ends as if answered.
        if (!dispatcher) {
            if (notification >= 0) Notify(notification, 0);
            SetState(kIdle);
            return;
        }
        // Cleared before posting, so that an "OK" left from an earlier dialog cannot acknowledge
        // this one.
        m_errorResponse.Reset();
        DialogManager::ExpectedResponses expected{"OK"};
        DialogManager::DialogParams params;
        params.Set("errortext", ZUN::GVariant::FromText(text ? text : ""));
        m_uiErrorDialog = dispatcher->PostMessage(ZUN::CObjectId(kErrorDialog), &m_errorResponse, &expected, &params, 0);
        return;
    }
    // The state is left unchanged until the answer comes, so the next Step returns here through
    // the same handler.
    if (!m_errorResponse.GetResponseId().EqualsName("OK")) return;
    m_uiErrorDialog = IMessageDispatcher::kNoRequest;
    m_errorResponse.Reset();
    // The notification goes out before the state becomes idle, so an observer must not call Start
    // while handling it: the line below would put the flow back to kIdle.
    if (notification >= 0) Notify(notification, 0);
    SetState(kIdle);
}

void PhantomUploadFlowHelper::StepLoginFailed()
{
    ONLINE::OnlineManagerBase* online = Online();
    const ONLINE::ILoginModule* login = online ? online->GetLoginModule() : nullptr;
    const char* text = login ? login->GetErrorDialogId(m_lastLogin.code, true) : "DIALOG_OL_NETWORK_ERROR";
    ShowErrorStep(text, kLoginFailureSeen);
}

void PhantomUploadFlowHelper::StepInvalid()
{
    ShowErrorStep(m_sInvalidDialog.c_str(), kInvalidSeen);
}

void PhantomUploadFlowHelper::StepUploadFailed()
{
    // No notification is asked for on "OK", as StepWaitUpload already sent kUploadEndedBadly when
    // the transfer failed.
    ShowErrorStep(GetUploadErrorText(m_lastClipResult.state), -1);
}

const char* PhantomUploadFlowHelper::GetUploadErrorText(int32_t code)
{
    switch (code) {
    case 4: return "DIALOG_UPLOAD_NO_TOP";
    case 5: return "DIALOG_UPLOAD_NO_BEST";
    case 14:
    case 15: return "DIALOG_OL_CLIP_NO_LOGIN";
    case 16: return "DIALOG_UPLOAD_NO_PRIV";
    case 18: return "DIALOG_UPLOAD_TIMEOUT";
    // Covers kNoTransfer (21) as well as the codes without a text of their own.
    default: return "DIALOG_UPLOAD_ERROR";
    }
}

void PhantomUploadFlowHelper::StepValidate()
{
    // The general text is set first, so a refusal never shows the reason of an earlier attempt,
    // and a failing FillClip below has its text ready.
    m_sInvalidDialog = kInvalidText;
    const CAbsVehicleResults& run = m_ghost.VehicleResults;
    if (m_bHasGhost && run.bFastForwardUsed) {
        m_sInvalidDialog = kFastForwardText;
        SetState(kInvalid);
        return;
    }
    // The order matters: the ghost and the track are tested before they are used. The run must be
    // longer than the limit, so exactly 30.0 seconds is refused and 30.1 passes, and a positive
    // distance left to the end refuses it too. The hash ties the ghost to the track the player
    // chose.
    const bool sound = m_bHasGhost && !GetDataIntegrityMark() && run.fRaceTime > kMinRunSeconds && m_pTrack &&
                       m_pTrack->GetId() == m_ghost.TrackHash && m_ghost.Checksum == m_ghost.ComputeChecksum() &&
                       !(run.fRealDistanceFromEnd > 0.0f);
    if (!sound) {
        SetState(kInvalid);
        return;
    }
    // Tested after the checksum, so the version text is given for an otherwise acceptable ghost of
    // another format.
    if (m_ghost.Version != kGhostFormat) {
        m_sInvalidDialog = kVersionText;
        SetState(kInvalid);
        return;
    }
    SetState(FillClip() ? kStartUpload : kInvalid);
}

// Relies on StepValidate having found a track, since m_pTrack is used without a test. The block
// holds the header directly followed by the recording: with a header of 1000 bytes the recording
// may take up to 155376 of the 156376. The block is written before the leaderboard fields are
// filled in.
bool PhantomUploadFlowHelper::FillClip()
{
    // Written as a downloaded ghost is read back: the game data's stored forms (its ids).
    SaveSystem::SerializerTable table;
    GameData::RegisterSaveSerializers(table);
    SaveSystem::BinaryObjectCodec codec(table);
    const ZUN::Metadata::Class* cls = GameData::PhantomDataSlots::Header::GetMetaClass();
    const size_t headerSize = codec.ComputeSize(cls, &m_ghost);
    // A clip that would not fit its block, or a ghost without its recording, is no clip.
    if (headerSize == 0 || m_ghostData.empty() || headerSize + m_ghostData.size() > m_clipBlock.size()) return false;
    // Clears what a longer clip from an earlier upload may have left behind the new end.
    std::fill(m_clipBlock.begin(), m_clipBlock.end(), uint8_t(0));
    if (codec.Write(cls, &m_ghost, m_clipBlock.data(), headerSize) != 0) return false;
    std::memcpy(m_clipBlock.data() + headerSize, m_ghostData.data(), m_ghostData.size());
    m_clip.clipSize = int32_t(headerSize + m_ghostData.size());

    // The field's id is built from the table's id, so the table has to be settled first.
    const DB::Rally* rally = DB::FindRallyOfStage(m_pTrack->GetId());
    m_clip.tableId = ONLINE::StatKeys::GetGhostTableId(rally ? rally->m_szGameSpyName.c_str() : "");
    m_clip.fieldId = ONLINE::StatKeys::GetTimeStatId(m_pTrack->m_szGameSpyName.c_str(), m_clip.tableId);
    // The leaderboard's time value: higher ranks higher.
    ONLINE::TimeStatValue value;
    value.m_fTime = m_ghost.VehicleResults.fRaceTime;
    value.m_uiKind = ONLINE::TimeStatValue::kKindTimeAttack;
    // The car and the driver of the run, by their places in the lists (none past the room the
    // value keeps for them), for the rows' car logo and car sheet.
    const size_t car = DB::FindVehicleIndex(m_ghost.VehicleHash);
    const size_t driver = DB::FindPilotIndex(m_ghost.DriverHash);
    if (car < ONLINE::TimeStatValue::kNoVehicle) value.m_uiVehicle = uint32_t(car);
    if (driver < ONLINE::TimeStatValue::kNoDriver) value.m_uiDriver = uint32_t(driver);
    // The record value carries time, kind, car and driver in one number. StoreUploadedTime unpacks
    // the service's value with the same class to get a time back.
    m_clip.value = int64_t(value.Pack());
    return true;
}

void PhantomUploadFlowHelper::StepStartUpload()
{
    const GameSpy::CGS_System* system = GameSpy::CGS_System::GetInstance();
    const CXR_ProfileMng* profiles = GetProfileManager();
    // Without a profile manager the index is -1, and the helper is configured with an empty
    // account name.
    const int32_t index = profiles ? profiles->GetOnlineProfileIndex() : -1;
    const CXR_Profile* profile = profiles && index >= 0 ? profiles->GetProfile(index) : nullptr;
    m_clipHelper.Configure(system ? system->GetProfileId() : 0, profile ? profile->GetAccountName() : "", index,
                           kMinClipBytes, kClipBytes, kRankLimit);
    // Cleared as a whole, because the start's answer below replaces the state alone and an old
    // record value would otherwise survive.
    m_lastClipResult = NET::GameClipHelperResult();
    // The helper answers 0 when it could make no transfer at all: that is no upload, so it
    // ends as a failed transfer rather than as a success.
    const int32_t started = m_clipHelper.Upload(m_clip);
    // 1 makes StepWaitUpload wait, while 0 would read there as success and so becomes 21. Other
    // answers pass unchanged and end as failures at the next Step.
    m_lastClipResult.state = started == 0 ? kNoTransfer : started;
    SetState(kUploading);
}

void PhantomUploadFlowHelper::StepWaitUpload()
{
    // Update comes first, so a result the helper reports during it is read in the same step.
    m_clipHelper.Update();
    const int32_t result = m_lastClipResult.state;
    if (result == 1) return;
    if (result == 0) {
        SetState(kUploaded);
        Notify(kGhostUploaded, 0);
        return;
    }
    SetState(kUploadFailed);
    // The argument is the address of this object's own result, which the next upload overwrites;
    // an observer that needs it later has to copy it.
    Notify(kUploadEndedBadly, uintptr_t(&m_lastClipResult));
}

void PhantomUploadFlowHelper::StepUploaded()
{
    SetState(kIdle);
    if (dblib::UnlockableMng* achievements = DB::GetAchievements()) achievements->NotifyEvent("GHOST_UPLOADED", true);
}

void PhantomUploadFlowHelper::StepLoginCancelled()
{
    SetState(kIdle);
    Notify(kCancelledBeforeUpload, 0);
}

void PhantomUploadFlowHelper::StepUploadCancelled()
{
    // Reached from kValidate and kStartUpload too, so the helper may be told to cancel before a
    // clip was handed to it.
    m_clipHelper.Cancel();
    SetState(kIdle);
    Notify(kCancelledDuringUpload, 0);
}

bool PhantomUploadFlowHelper::StoreUploadedTime(IPlayerCustomDataModule* times, const IPhantomModule* ghosts,
                                                int32_t event, const NET::GameClipHelperResult* result)
{
    // The ghost is read from the module again, not from the copy made by Setup, so slot 0 must
    // still hold the uploaded run when this is called.
    const GameData::PhantomDataSlots::Header* ghost = ghosts ? ghosts->GetGhost(0) : nullptr;
    if (!times || !ghost) return false;
    const float runTime = ghost->VehicleResults.fRaceTime;
    if (event == kGhostUploaded) {
        times->SetTrackTime(ghost->TrackHash, runTime);
        return true;
    }
    if (event != kUploadEndedBadly || !result) return false;
    // 5: the stored record stands (the service gave its value); 4: the record was written,
    // without its clip, so the run's time is the stored one.
    if (result->state == 5) {
        // For a run of 250 seconds and a service record of 240, result 5 stores 240, whereas
        // result 4 below stores 250.
        times->SetTrackTime(ghost->TrackHash, ONLINE::TimeStatValue::Unpack(uint64_t(result->value)).m_fTime);
        return true;
    }
    if (result->state == 4) {
        times->SetTrackTime(ghost->TrackHash, runTime);
        return true;
    }
    return false;
}
