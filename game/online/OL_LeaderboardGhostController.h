// The ghost leaderboard page's controller, as far as its dialogs go: the download dialog
// while a ghost comes down, the question when the downloaded clip's time differs from the
// row's, and the download, service and network error dialogs, each moving the page's
// download phase. Two answer holders: one for the download and error dialogs, one for the
// network and login error dialogs.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "fsm/ViewController.h"
#include "game/dialogs/AsyncMessageResponse.h"
#include "libs/genericlib/IObject.h"
#include "libs/genericlib/TypeDescriptor.h"
#include "libs/network/GameClipData.h"

inline constexpr ZUN::TypeDescriptor kOL_LeaderboardGhostControllerTypeDescriptor{"OL_LeaderboardGhostController",
                                                                                  &ViewController::kType};

class OL_LeaderboardGhostController : public ViewController, public IObject {
public:
    static constexpr const ZUN::TypeDescriptor& kType = kOL_LeaderboardGhostControllerTypeDescriptor;

    // Download phases the dialogs set.
    enum Phase : int32_t {
        kDownloading = 0,
        kErrorDialog = 1,
        kServiceErrorDialog = 2,
        kNetworkErrorDialog = 3,
        kAsking = 5,
        kIdle = 13,
        kInitial = 14,
    };

    static constexpr const char* kDownloadDialog = "OL_DIALOG_GHOST_DOWNLOAD";
    static constexpr const char* kMismatchDialog = "DOWNLOAD_CLIP_NOT_MATCH";
    static constexpr const char* kErrorDialogId = "OL_DIALOG_ERROR";
    static constexpr const char* kDownloadErrorEvent = "DOWNLOAD_ERROR";
    static constexpr const char* kTimeFormat = "TIME_FORMAT_2";

    // What the page asks of the online layer; any part left empty answers as an online
    // service that is not there would (not usable, the generic error text, no download).
    struct Online {
        // The online manager is available and its login complete.
        std::function<bool()> isServiceUsable;
        // The online manager's error text for a service error code.
        std::function<const char*(int32_t code)> errorText;
        // Starts the download of a clip; 1 when started.
        std::function<int32_t(NET::GameClipData& clip)> startDownload;
    };

    // `dispatcher`: where the dialogs go (none: the program's at each call).
    OL_LeaderboardGhostController(Widgets::View* page, ZUN::CXR_MetadataRegistryContext* registry,
                                  IFSMTransitionHandler* labelTarget, CMacroController* owner,
                                  IMessageDispatcher* dispatcher = nullptr);
    // Every dialog still open is closed first.
    ~OL_LeaderboardGhostController() override;

    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }

    void SetOnline(Online online) { m_online = std::move(online); }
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

    // "DOWNLOAD_ERROR": the download dialog closes and the transfer's error is shown.
    void HandleEvent(const char* name, const ZUN::GVariant& value) override;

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

    // A ghost clip is at most this long.
    static constexpr uint32_t kClipBytes = 156376;

private:
    IMessageDispatcher* Dispatcher() const;
    void PostError(uint64_t& request, AsyncMessageResponse& response, const char* text);

    IMessageDispatcher* m_pDispatcher;
    Online m_online;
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
};
