// The game-flow state that logs the player in to the online service before the online menus
// open: the login runs behind the please-wait dialog; the state then waits for the player's
// statistics and, once per program run, for the downloadable-content table, and fires the
// label of the level the player is logged in at. A failed login shows the login module's
// error dialog and, once the player confirms it, fires "LOGIN_ERROR".
#pragma once
#include <cstdint>
#include <functional>
#include <memory>

#include "fsm/DefaultState.h"
#include "game/dialogs/AsyncMessageResponse.h"
#include "libs/genericlib/IObject.h"
#include "libs/onlinelib/IContentTableTask.h"
#include "libs/onlinelib/LoginEvent.h"

namespace ONLINE {
class CXR_OnlineManager;
}

inline constexpr ZUN::TypeDescriptor kCheckOnlineLoginStateTypeDescriptor{"CheckOnlineLoginState",
                                                                          &kDefaultStateTypeDescriptor};

class CheckOnlineLoginState : public DefaultState, public DialogEventsObserver, public IObject {
public:
    static constexpr const ZUN::TypeDescriptor& kType = kCheckOnlineLoginStateTypeDescriptor;
    static constexpr const char* kPleaseWaitDialog = "ONLINE_PLEASE_WAIT";

    // What makes the content-table fetch (the program installs the online record storage's
    // reader, `DLCContentTableTask`). Without one the table step ends at once, as a failed
    // fetch does: the game goes on without it.
    using ContentTaskMaker = std::function<std::unique_ptr<IContentTableTask>()>;
    static void SetContentTaskMaker(ContentTaskMaker maker);
    // Whether a content-table fetch has ended in this run (set once, never cleared by the
    // game; a test starts a new run with ForgetContentTableFetched).
    static bool IsContentTableFetched();
    static void ForgetContentTableFetched();

    CheckOnlineLoginState(IFSMTransitionHandler* handler, const char* name, CMacroController* owner);
    ~CheckOnlineLoginState() override;
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }

    // The manager used (none: the process's at each step).
    void SetManager(ONLINE::CXR_OnlineManager* manager) { m_pManager = manager; }
    // Where the dialogs go (none: the program's dispatcher).
    void SetDispatcher(IMessageDispatcher* dispatcher) { m_pDispatcher = dispatcher; }

    uint64_t GetDialogRequest() const { return m_uiDialog; }
    bool IsStatisticsReady() const { return m_bStatisticsReady; }
    bool IsModeReady() const { return m_bModeReady; }
    bool HasContentTable() const { return m_bContentTableFetched; }
    bool HasContentTask() const { return m_pContentTask != nullptr; }

    // What the login module tells the state.
    void OnLoginResult(ONLINE::LoginEvent event);
    // The error dialog's answer.
    void OnDialogEvent() override;
    // The content task's events.
    void OnNotify(IObject* source, int32_t event, uintptr_t argument) override;

protected:
    void OnEnter() override;
    void OnUpdate() override;
    void OnExit() override;

private:
    ONLINE::CXR_OnlineManager* Manager() const;
    IMessageDispatcher* Dispatcher() const;
    void CloseDialog();
    void ReleaseContentTask();
    bool IsOwnerReady() const;

    ZUN::GFunctor1C<CheckOnlineLoginState, ONLINE::LoginEvent> m_oLoginCallback{this, &CheckOnlineLoginState::OnLoginResult};
    uint64_t m_uiDialog = IMessageDispatcher::kNoRequest;
    AsyncMessageResponse m_oResponse;
    bool m_bSubscribed = false;
    bool m_bLoginErrorConfirmed = false;
    bool m_bStatisticsReady = false;
    bool m_bModeReady = false;
    bool m_bContentTableFetched;
    std::unique_ptr<IContentTableTask> m_pContentTask;
    ONLINE::CXR_OnlineManager* m_pManager = nullptr;
    IMessageDispatcher* m_pDispatcher = nullptr;
};
