// The online menus' error handling: the online manager's error reports become one error
// dialog at a time ("OL_DIALOG_ERROR", its text chosen from the error's code and subcode),
// and the player's "OK" sends the menu flow to the recovery label of the error's group and has
// the manager forget the error answered.
#pragma once
#include <cstdint>

#include "game/dialogs/AsyncMessageResponse.h"
#include "game/flow/modules/IErrorModule.h"
#include "libs/genericlib/IObject.h"
#include "libs/onlinelib/OnlineErrorPair.h"

namespace ONLINE {
class CXR_OnlineManager;
}

class OnlineErrorModule : public IErrorModule {
public:
    static constexpr ZUN::TypeDescriptor kOwn{"OnlineErrorModule", &IErrorModule::kType};
    static constexpr const char* kErrorDialog = "OL_DIALOG_ERROR";
    // The online manager's event that an error waits for the menus.
    static constexpr int32_t kEventErrorWaiting = 36;
    // The online mode of two-player super special stage matches.
    static constexpr int32_t kTwoPlayerOnlineMode = 104;

    // The error groups and the dialog each is shown with.
    enum Group : int32_t { kGroupJoin, kGroupHost, kGroupConnection, kGroupKick, kGroupNetwork };

    // What the dialog text of an error depends on besides its code and subcode.
    struct Situation {
        bool hasSession = false;
        bool isHost = false;
        // The session reports its in-race state.
        bool inRace = false;
        int32_t onlineMode = 0;
    };
    static Group GroupOf(int32_t code);
    // The text id of the error's dialog.
    static const char* DialogText(int32_t code, int32_t subcode, const Situation& situation);

    // `manager`: the manager listened to (none: the process's).
    explicit OnlineErrorModule(ONLINE::CXR_OnlineManager* manager = nullptr);
    // Detaches, closing an open dialog.
    ~OnlineErrorModule() override;
    OnlineErrorModule(const OnlineErrorModule&) = delete;
    OnlineErrorModule& operator=(const OnlineErrorModule&) = delete;

    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kOwn; }
    void Attach(IFSMLabelHandler* sink) override;
    void Detach() override;
    void Disable() override { m_bEnabled = false; }
    void Enable() override { m_bEnabled = true; }
    bool ShowJoinErrors() override { return true; }
    bool ShowHostErrors() override { return true; }
    bool ShowConnectionErrors() override { return true; }
    bool ShowNetworkErrors() override { return true; }
    bool ShowKickErrors() override { return true; }
    void FireJoinErrorLabel() override;
    void FireHostErrorLabel() override;
    void FireConnectionErrorLabel() override;
    void FireNetworkErrorLabel() override;
    void FireKickErrorLabel() override;

    // The manager's last error handled as when the manager reports it (enabled and attached
    // only).
    void HandleError();
    // An invitation taken leaves the match the player was in or joining behind: an error of
    // the joins, the match or its connection (codes 40 to 43 and 46) is no longer the one
    // held; a network error stays.
    void ForgetMatchError();
    bool IsEnabled() const { return m_bEnabled; }
    bool IsAttached() const { return m_pSink != nullptr; }
    bool IsDialogOpen() const { return m_uiDialog != IMessageDispatcher::kNoRequest; }
    uint64_t GetDialogRequest() const { return m_uiDialog; }
    const ONLINE::OnlineErrorPair& GetCurrentError() const { return m_oCurrentError; }
    AsyncMessageResponse& GetResponse() { return m_oResponse; }
    // Where the dialogs go (none: the program's dispatcher).
    void SetDispatcher(IMessageDispatcher* dispatcher) { m_pDispatcher = dispatcher; }
    // What the error dialogs of the process told, for the run's report: how many were shown,
    // the last one's error and its text (null before any).
    static int32_t GetShownCount() { return s_iShown; }
    static const ONLINE::OnlineErrorPair& GetLastShownError() { return s_oLastShownError; }
    static const char* GetLastShownText() { return s_pLastShownText; }
    // Whether the manager held a connection failure (error 44) when the last dialog came up.
    static bool WasFailureHeldWhenShown() { return s_bFailureHeldWhenShown; }

protected:
    ONLINE::CXR_OnlineManager* GetManager() const { return m_pManager; }
    IFSMLabelHandler* GetSink() const { return m_pSink; }
    void Fire(const char* label) const;

private:
    class DialogObserver : public DialogEventsObserver {
    public:
        explicit DialogObserver(OnlineErrorModule* module) : m_pModule(module) {}
        void OnDialogEvent() override { m_pModule->OnDialogAnswer(); }

    private:
        OnlineErrorModule* m_pModule;
    };
    class ErrorListener : public IObject {
    public:
        explicit ErrorListener(OnlineErrorModule* module) : m_pModule(module) {}
        void OnNotify(IObject* source, int32_t event, uintptr_t argument) override;

    private:
        OnlineErrorModule* m_pModule;
    };

    IMessageDispatcher* Dispatcher() const;
    Situation CurrentSituation() const;
    void ShowDialog(const char* text);
    void CloseDialog();
    void OnDialogAnswer();
    void FireGroupLabel(Group group);

    ONLINE::CXR_OnlineManager* m_pManager;
    IMessageDispatcher* m_pDispatcher = nullptr;
    IFSMLabelHandler* m_pSink = nullptr;
    ONLINE::OnlineErrorPair m_oCurrentError;
    AsyncMessageResponse m_oResponse;
    uint64_t m_uiDialog = IMessageDispatcher::kNoRequest;
    DialogObserver m_oDialogObserver{this};
    ErrorListener m_oErrorListener{this};
    bool m_bEnabled = false;
    // Registered with the manager: only then is there anything to withdraw (a module never
    // attached may outlive the manager it was made with).
    bool m_bListening = false;
    bool m_bReset = false;

    static int32_t s_iShown;
    static ONLINE::OnlineErrorPair s_oLastShownError;
    static const char* s_pLastShownText;
    static bool s_bFailureHeldWhenShown;
};
