// Uploads the player's ghost next to the player's leaderboard record after an online stage:
// a small machine stepped once a frame that logs in when asked, checks that the run may be
// published, hands the clip to the game-clip helper, shows the failure and cancel dialogs,
// and tells its observers how it ended (IObject::Notify, the codes below).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "game/dialogs/AsyncMessageResponse.h"
#include "libs/genericlib/Functor.h"
#include "libs/genericlib/IObject.h"
#include "libs/network/files/GameClipHelper.h"
#include "libs/onlinelib/ISteppedFlow.h"
#include "libs/onlinelib/LoginEvent.h"
#include "game/gamedata/playermade/PhantomDataSlots.h"

class IPhantomModule;
class IPlayerChoices;
class IPlayerCustomDataModule;
namespace DB {
class Track;
}
namespace ONLINE {
class OnlineManagerBase;
}
namespace OnlineKit {
class RecordStorage;
}

class PhantomUploadFlowHelper : public IObject, public ONLINE::ISteppedFlow {
public:
    enum State : int32_t {
        kIdle = 0,
        kLogin = 1,
        kWaitLogin = 2,
        kLoggedIn = 3,
        kLoginFailed = 4,
        kValidate = 5,
        kInvalid = 6,
        kStartUpload = 7,
        kUploading = 8,
        kUploaded = 9,
        kUploadFailed = 10,
        kLoginCancelled = 11,
        kUploadCancelled = 12,
    };
    // What observers hear (the argument in brackets).
    enum Notification : int32_t {
        kStateChanged = 0,      // (the new state)
        kLoginSucceeded = 1,
        kLoginFailureSeen = 2,  // the login failure dialog was acknowledged
        kInvalidSeen = 3,       // the refusal dialog was acknowledged
        kGhostUploaded = 4,
        kUploadEndedBadly = 5,  // (the last clip result)
        kCancelledBeforeUpload = 6,
        kCancelledDuringUpload = 7,
    };

    // The clip is the ghost header as the object codec writes it, followed by the recording.
    static constexpr int32_t kClipBytes = 156376;
    static constexpr int32_t kMinClipBytes = 153600;
    static constexpr int32_t kRankLimit = 100;
    // Runs this short are not published.
    static constexpr float kMinRunSeconds = 30.0f;
    static constexpr int32_t kGhostFormat = 2;
    // The result of an upload for which no transfer could be made (a failed request).
    static constexpr int32_t kNoTransfer = 21;

    static constexpr const char* kCancelDialog = "UPLOAD_CANCEL_DLG";
    static constexpr const char* kErrorDialog = "UPLOAD_ERROR_NO_RETRY";
    static constexpr const char* kInvalidText = "DIALOG_OL_GHOST_UPLOAD_INVALID";
    static constexpr const char* kFastForwardText = "DIALOG_OL_GHOST_UPLOAD_FFORWARD";
    static constexpr const char* kVersionText = "DIALOG_OL_GHOST_UPLOAD_INV_VER";

    // `online`: the manager whose login module logs the player in (none: the program's);
    // `dispatcher`: where the dialogs go (none: the program's at each call); `storage`: the
    // clip transfers' record storage (none: the online service's own).
    explicit PhantomUploadFlowHelper(ONLINE::OnlineManagerBase* online = nullptr, IMessageDispatcher* dispatcher = nullptr,
                                     OnlineKit::RecordStorage* storage = nullptr);
    // Open dialogs are closed; the login listener is withdrawn.
    ~PhantomUploadFlowHelper() override;
    PhantomUploadFlowHelper(const PhantomUploadFlowHelper&) = delete;
    PhantomUploadFlowHelper& operator=(const PhantomUploadFlowHelper&) = delete;

    // Before Start: the ghost module's first ghost and its recording (copied), the player
    // choices' track, and whether failures are shown to the player.
    void Setup(IPhantomModule* ghosts, IPlayerChoices* choices, bool showDialogs);
    // Logs in first, or goes straight to the checks.
    void Start(bool logInFirst);
    // The frame step (the online manager's, once the game handed it the flow): the current
    // state's step, then the cancel dialog's answer.
    void Step() override;
    void SetState(int32_t state);
    int32_t GetState() const { return m_iState; }

    void ShowCancelDialog();
    void CloseCancelDialog();
    // Acts only while logging in (to 11) or validating or uploading (to 12).
    void Cancel();

    void OnLoginEvent(ONLINE::LoginEvent event);
    void OnClipResult(NET::GameClipHelperResult result);

    // What an ended upload leaves as the player's time for the stage of ghost slot 0, so that
    // the upload is offered again only for a better ghost: the ghost's time once uploaded
    // (kGhostUploaded); after kUploadEndedBadly with the clip result, the service's own
    // record time when it kept a better one (result 5) or the ghost's when the record was
    // written without its clip (result 4). False, nothing stored, for any other end or
    // without the modules or the ghost.
    static bool StoreUploadedTime(IPlayerCustomDataModule* times, const IPhantomModule* ghosts, int32_t event,
                                  const NET::GameClipHelperResult* result);

    // The dialog text of an upload result code.
    static const char* GetUploadErrorText(int32_t code);

    bool GetShowDialogs() const { return m_bShowDialogs; }
    const std::string& GetInvalidDialogId() const { return m_sInvalidDialog; }
    const ONLINE::LoginEvent& GetLastLoginEvent() const { return m_lastLogin; }
    const NET::GameClipHelperResult& GetLastClipResult() const { return m_lastClipResult; }
    const NET::GameClipData& GetClip() const { return m_clip; }
    NET::GameClipHelper& GetClipHelper() { return m_clipHelper; }
    const DB::Track* GetTrack() const { return m_pTrack; }
    bool IsCancelDialogOpen() const { return m_uiCancelDialog != IMessageDispatcher::kNoRequest; }
    bool IsErrorDialogOpen() const { return m_uiErrorDialog != IMessageDispatcher::kNoRequest; }
    AsyncMessageResponse& GetCancelResponse() { return m_cancelResponse; }
    AsyncMessageResponse& GetErrorResponse() { return m_errorResponse; }

private:
    IMessageDispatcher* Dispatcher() const;
    ONLINE::OnlineManagerBase* Online() const;

    void StepLogin();
    void StepLoginFailed();
    void StepValidate();
    void StepInvalid();
    void StepStartUpload();
    void StepWaitUpload();
    void StepUploaded();
    void StepUploadFailed();
    void StepLoginCancelled();
    void StepUploadCancelled();
    void CheckCancelDialog();
    // The shared error step: posts the error dialog with the text while none is open, waits
    // for its "OK", then notifies (a negative code: nothing) and goes idle. Without dialogs
    // it goes idle at once.
    void ShowErrorStep(const char* text, int32_t notification);
    void CloseErrorDialog();
    // Fills the clip from the ghost; false when the ghost cannot make one.
    bool FillClip();

    bool m_bShowDialogs = true;
    int32_t m_iState = kIdle;
    std::string m_sInvalidDialog = kInvalidText;
    ZUN::GFunctor1C<PhantomUploadFlowHelper, ONLINE::LoginEvent> m_loginListener{this,
                                                                                 &PhantomUploadFlowHelper::OnLoginEvent};
    ONLINE::LoginEvent m_lastLogin;
    bool m_bHasGhost = false;
    GameData::PhantomDataSlots::Header m_ghost;
    std::vector<uint8_t> m_ghostData;
    const DB::Track* m_pTrack = nullptr;
    std::vector<uint8_t> m_clipBlock;
    NET::GameClipData m_clip;
    NET::GameClipHelper m_clipHelper;
    ZUN::GFunctor1C<PhantomUploadFlowHelper, NET::GameClipHelperResult> m_clipListener{
        this, &PhantomUploadFlowHelper::OnClipResult};
    NET::GameClipHelperResult m_lastClipResult;
    uint64_t m_uiCancelDialog = IMessageDispatcher::kNoRequest;
    AsyncMessageResponse m_cancelResponse;
    uint64_t m_uiErrorDialog = IMessageDispatcher::kNoRequest;
    AsyncMessageResponse m_errorResponse;
    ONLINE::OnlineManagerBase* m_pOnline;
    IMessageDispatcher* m_pDispatcher;
};
