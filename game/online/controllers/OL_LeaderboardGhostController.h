// The ghost leaderboard page's controller: the download dialog while a ghost comes down,
// the question when the downloaded clip's time differs from the row's, the download,
// service and network error dialogs, and the per-frame phases that take a downloaded clip
// through its checks into the online ghost slot and the save (its save delegate). Two
// answer holders: one for the download and error dialogs, one for the network and login
// error dialogs.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "fsm/FSMTransitionHandler.h"
#include "game/online/controllers/OL_LeaderboardBaseController.h"
#include "game/dialogs/AsyncMessageResponse.h"
#include "libs/genericlib/IObject.h"
#include "libs/genericlib/TypeDescriptor.h"
#include "game/gamedata/playermade/DownloadedGhostReader.h"
#include "game/gamedata/playermade/PhantomDataSlots.h"
#include "libs/network/files/GameClipData.h"

inline constexpr ZUN::TypeDescriptor kOL_LeaderboardGhostControllerTypeDescriptor{"OL_LeaderboardGhostController",
                                                                                  &OL_LeaderboardBaseController::kType};

class OL_LeaderboardGhostController : public OL_LeaderboardBaseController, public IObject {
public:
    static constexpr const ZUN::TypeDescriptor& kType = kOL_LeaderboardGhostControllerTypeDescriptor;

    // Download phases the dialogs set.
    enum Phase : int32_t {
        kDownloading = 0,
        kErrorDialog = 1,
        kServiceErrorDialog = 2,
        kNetworkErrorDialog = 3,
        kReceived = 4,
        kAsking = 5,
        kSaveIdle = 7,
        kRegistering = 8,
        kSaving = 9,
        kSaveRunning = 10,
        kDone = 11,
        kCorrupt = 12,
        kIdle = 13,
        kInitial = 14,
    };

    static constexpr const char* kDownloadDialog = "OL_DIALOG_GHOST_DOWNLOAD";
    static constexpr const char* kMismatchDialog = "DOWNLOAD_CLIP_NOT_MATCH";
    static constexpr const char* kErrorDialogId = "OL_DIALOG_ERROR";
    static constexpr const char* kDownloadErrorEvent = "DOWNLOAD_ERROR";
    static constexpr const char* kTimeFormat = "TIME_FORMAT_2";
    static constexpr const char* kOnlineGhostName = "ONLINE_GHOST";
    // A clip whose time differs from the row's by this much or more is asked about.
    static constexpr float kMismatchSeconds = 0.05f;
    // The online ghost's slot among the page's two (0 holds the local ghost).
    static constexpr int32_t kOnlineSlot = 1;
    static constexpr int32_t kGhostSlotBytes = GameData::PhantomDataSlots::kStandardBufferSize;

    // One save-system operation: what is saved or loaded (package, flow), the save helper
    // and the key handed on to the helper (the empty id: none).
    struct SaveOperation {
        ZUN::CObjectId package;
        ZUN::CObjectId flow;
        ZUN::CObjectId helper;
        ZUN::CObjectId key;
    };

    // Loads the stage's local ghost and saves a downloaded one as the online ghost, through
    // the page's save state; that state's end label comes back here.
    class SaveGameDelegate : public IFSMTransitionHandler {
    public:
        enum Mode : int32_t { kLoading = 0, kSavingGhost = 1, kIdleMode = 2 };

        explicit SaveGameDelegate(OL_LeaderboardGhostController& owner) : m_owner(owner) {}

        // The stage whose ghost is loaded or saved.
        void Init(const ZUN::CObjectId& stage) { m_stage = stage; }
        void Reset();
        void LoadLocalGhost();
        // Reads the downloaded clip into the online slot and, when it is a ghost of the
        // stage longer than the online minimum, hands it to the mode's ghost module and
        // runs the forced online save; otherwise the owner goes to its corrupt phase and
        // the answer is false.
        bool SaveDownloadedGhost();
        // The save state's end label: "PROCEED_MC" is success.
        int32_t FireLabel(const char* label) override;
        void ExitDialogState(const char*) override {}

        int32_t GetMode() const { return m_iMode; }
        const ZUN::CObjectId& GetStage() const { return m_stage; }

    private:
        OL_LeaderboardGhostController& m_owner;
        int32_t m_iMode = kIdleMode;
        ZUN::CObjectId m_stage;
    };

    // What the page asks of the game mode it runs in; a hook left empty does nothing.
    struct Game {
        // Queues one operation on the page's save state ("PhantomSaveGame") and runs it; the
        // state's end label goes to the save delegate.
        std::function<void(const SaveOperation& operation)> runSave;
        // The mode's ghost module takes the slot's ghost as its online ghost, under the name,
        // with the download's player id.
        std::function<void(int32_t slot, const char16_t* name, const GameData::PhantomDataSlots::Slot& ghost,
                           uint64_t player)>
            handOnlineGhost;
        // Outside the online mode: the ghost of the online slot races as the opponent
        // listed under the participant id; then whether it is ready.
        std::function<void(const ZUN::CObjectId& participant, uint64_t ghost)> registerOpponent;
        std::function<bool()> isOpponentReady;
        // The mode's download-in-progress mark.
        std::function<void(bool on)> setDownloadMark;
    };

    // What the page asks of the online layer; any part left empty answers as an online
    // service that is not there would (not usable, the generic error text, no download).
    struct Online {
        // The online manager is available and its login complete.
        std::function<bool()> isServiceUsable;
        // The online manager's error text for a service error code.
        std::function<const char*(int32_t code)> errorText;
        // Starts the download of a clip; 1 when started.
        std::function<int32_t(NET::GameClipData& clip)> startDownload;
        // The transfer's latest result (1 while it runs, 0 done, 2 cancelled, else an error).
        std::function<NET::GameClipHelperResult()> pollDownload;
        std::function<void()> cancelDownload;
    };

    // `dispatcher`: where the dialogs go (none: the program's at each call).
    OL_LeaderboardGhostController(Widgets::View* page, ZUN::CXR_MetadataRegistryContext* registry,
                                  IFSMTransitionHandler* labelTarget, CMacroController* owner,
                                  IMessageDispatcher* dispatcher = nullptr);
    // The transfer is cancelled, the mode's download mark cleared and every dialog still
    // open closed.
    ~OL_LeaderboardGhostController() override;

    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }

    void SetOnline(Online online) { m_online = std::move(online); }
    void SetGame(Game game) { m_game = std::move(game); }
    // Outside the online game mode the page logs in itself and races the ghost it fetched.
    void SetOutsideOnline(bool on) { m_bOutsideOnline = on; }
    bool IsOutsideOnline() const { return m_bOutsideOnline; }
    void SetLoginPending(bool on) { m_bLoginPending = on; }
    // The page is in its ghost-download state: its dialogs are shown whatever the service.
    void SetGhostDownloadState(bool on) { m_bGhostDownloadState = on; }
    // The page's dialogs may be shown: in its ghost-download state, or with a usable service.
    bool IsAvailable() const;

    // Posts the download dialog, then asks for the ghost's clip (its file and the row's
    // player, leaderboard value and stage): started, the phase becomes 0; otherwise the
    // page receives "DOWNLOAD_ERROR" at once.
    void StartGhostDownload(int32_t fileId, uint64_t playerId, int64_t value, uint32_t stage);
    // Asks whether to keep a clip whose time differs from the row's; phase 5.
    void AskClipMismatch(float recordedTime, float currentTime);
    // The transfer error's dialog; phase 1 (also when unavailable, without a dialog).
    void ShowDownloadError(int32_t code);
    // The service error's dialog; phase 2 (3 without a dialog when unavailable).
    void ShowServiceError(int32_t code);
    // Marks the network error and shows its dialog; phase 3 (also without a dialog).
    void ShowNetworkError();
    void CloseDialog();
    void CloseLoginDialog();

    // The row chosen for download: its stage (rally and stage), its clip file, player,
    // leaderboard value and time. The download mark is set, the delegate takes the stage,
    // and the download starts.
    virtual void BeginDownload(const ZUN::CObjectId& stage, int32_t fileId, uint64_t playerId, int64_t value,
                               float rowTime);
    // The page's phases, once a frame.
    void Update(float dt) override;

    // "DOWNLOAD_ERROR": the download dialog closes and the transfer's error is shown.
    // "SAVE_OP_COMPL": the saved ghost races (outside the online mode) or the download is
    // done; "SAVE_OP_INTERRUPT": back to idle; "ERROR_CRITICAL" leaves the page
    // ("OL_DOWNLOAD_ERROR"); "ERROR_CONFIRM": nothing more.
    void HandleEvent(const char* name, const ZUN::GVariant& value) override;
    // Codes 3, 7 to 10 and 14 to 18 are ordinary; any other leaves the page.
    static bool IsCriticalCode(int32_t code);

    // The text of a transfer result code.
    static const char* GetDownloadErrorText(int32_t code);
    // A time as the dialogs show it ("TIME_FORMAT_2", whole milliseconds).
    static std::u16string FormatTime(float seconds);

    int32_t GetPhase() const { return m_iPhase; }
    void SetPhase(int32_t phase) { m_iPhase = phase; }
    int32_t GetTransferResult() const { return m_iTransferResult; }
    void SetTransferResult(int32_t code) { m_iTransferResult = code; }
    bool HasNetworkError() const { return m_bNetworkError; }
    bool IsDialogOpen() const { return m_uiDialog != IMessageDispatcher::kNoRequest; }
    bool IsLoginDialogOpen() const { return m_uiLoginDialog != IMessageDispatcher::kNoRequest; }
    AsyncMessageResponse& GetResponse() { return m_response; }
    AsyncMessageResponse& GetLoginResponse() { return m_loginResponse; }
    // The last download asked: the file, the row's player and value, the stage.
    const NET::GameClipData& GetClipRequest() const { return m_clip; }
    // The downloaded bytes land here.
    NET::GameClipData& GetClip() { return m_clip; }
    std::vector<uint8_t>& GetClipBuffer() { return m_clipBuffer; }
    float GetRowTime() const { return m_fRowTime; }
    SaveGameDelegate& GetSaveDelegate() { return m_delegate; }
    GameData::PhantomDataSlots& GetGhostSlots() { return m_slots; }
    // Runs one operation on the page's save state (nothing without one).
    void RunSave(const SaveOperation& operation);

    // A ghost clip is at most this long.
    static constexpr uint32_t kClipBytes = 156376;

private:
    IMessageDispatcher* Dispatcher() const;
    void PostError(uint64_t& request, AsyncMessageResponse& response, const char* text);
    void StepDownloading();
    void StepReceived();
    void SetDownloadMark(bool on);
    // The downloaded clip read as a ghost; false when it does not read.
    bool ReadClip(GameData::PhantomDataSlots::PhantomDataStruct& ghost);

    IMessageDispatcher* m_pDispatcher;
    Online m_online;
    Game m_game;
    bool m_bOutsideOnline = false;
    bool m_bLoginPending = false;
    float m_fRowTime = 0.0f;
    GameData::PhantomDataSlots m_slots{2, kGhostSlotBytes};
    GameData::DownloadedGhostReader m_reader;
    bool m_bGhostDownloadState = false;
    bool m_bNetworkError = false;
    int32_t m_iPhase = kInitial;
    int32_t m_iTransferResult = 0;
    std::vector<uint8_t> m_clipBuffer;
    NET::GameClipData m_clip;
    uint64_t m_uiDialog = IMessageDispatcher::kNoRequest;
    AsyncMessageResponse m_response;
    uint64_t m_uiLoginDialog = IMessageDispatcher::kNoRequest;
    AsyncMessageResponse m_loginResponse;
    // Last: it reaches the members above.
    SaveGameDelegate m_delegate{*this};
};
