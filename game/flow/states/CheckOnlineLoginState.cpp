/*
 * Holds the game flow until the online login is settled, then fires the label for its outcome.
 * OnEnter starts the login behind a please-wait dialog, and OnLoginResult turns a success into a
 * login level kept by the online manager. OnUpdate polls that level and fires only once the
 * statistics, the owning mode and the content table are ready too. A failure goes through an error
 * dialog instead, whose confirmation OnUpdate turns into "LOGIN_ERROR". The content table's flag
 * is shared by all objects of this state.
 */
#include "game/flow/states/CheckOnlineLoginState.h"

#include "game/dialogs/DialogManager.h"
#include "game/dialogs/DialogResponseIds.h"
#include "game/flow/modes/OnlineMacroController.h"
#include "game/flow/modules/IPlayerStatsModule.h"
#include "game/flow/modules/GameFlowAccess.h"
#include "libs/network/service/GS_System.h"
#include "libs/onlinelib/ILoginModule.h"
#include "libs/onlinelib/OnlineManager.h"
#include "libs/savesystem/ProfileMng.h"

namespace {

// The fetch runs at most once per program run, whichever state object runs it.
bool s_bContentTableFetched = false;

// The maker is a local static, built on first use, so it can be set even while other globals are
// still being constructed. It is empty until then, which OnUpdate checks before calling it.
CheckOnlineLoginState::ContentTaskMaker& TaskMaker()
{
    static CheckOnlineLoginState::ContentTaskMaker maker;
    return maker;
}

} // namespace

void CheckOnlineLoginState::SetContentTaskMaker(ContentTaskMaker maker) { TaskMaker() = std::move(maker); }
bool CheckOnlineLoginState::IsContentTableFetched() { return s_bContentTableFetched; }
// Clears the shared flag only. A state that already exists keeps its own copy and won't fetch
// again.
void CheckOnlineLoginState::ForgetContentTableFetched() { s_bContentTableFetched = false; }

CheckOnlineLoginState::CheckOnlineLoginState(IFSMTransitionHandler* handler, const char* name, CMacroController* owner)
    : DefaultState(handler, name, owner), m_bContentTableFetched(s_bContentTableFetched)
{
}

// The login listener and the content task outlive OnExit and are let go only here. Both refer to
// this object, so neither may keep its pointer once it is gone.
CheckOnlineLoginState::~CheckOnlineLoginState()
{
    if (m_bSubscribed) m_oResponse.Unsubscribe(this);
    CloseDialog();
    if (ONLINE::CXR_OnlineManager* manager = Manager())
        if (ONLINE::ILoginModule* login = manager->GetLoginModule()) login->RemoveListener(&m_oLoginCallback);
    ReleaseContentTask();
}

ONLINE::CXR_OnlineManager* CheckOnlineLoginState::Manager() const
{
    return m_pManager ? m_pManager : ONLINE::CXR_OnlineManager::GetInstance();
}

IMessageDispatcher* CheckOnlineLoginState::Dispatcher() const
{
    return m_pDispatcher ? m_pDispatcher : GetMessageDispatcher();
}

void CheckOnlineLoginState::CloseDialog()
{
    if (m_uiDialog == IMessageDispatcher::kNoRequest) return;
    const uint64_t request = m_uiDialog;
    // The id is cleared before the close, so a response raised during CloseMessage is ignored by
    // OnDialogEvent, and a second CloseDialog does nothing.
    m_uiDialog = IMessageDispatcher::kNoRequest;
    if (IMessageDispatcher* dispatcher = Dispatcher()) dispatcher->CloseMessage(request, nullptr, true);
}

void CheckOnlineLoginState::ReleaseContentTask()
{
    if (!m_pContentTask) return;
    m_pContentTask->RemoveObserver(this);
    m_pContentTask.reset();
}

bool CheckOnlineLoginState::IsOwnerReady() const
{
    // Outside the online game mode nothing holds the mode back.
    const OnlineMacroController* online = GameFlow::ResolveController<OnlineMacroController>(GetOwner());
    return !online || online->IsLoginReady();
}

void CheckOnlineLoginState::OnEnter()
{
    ONLINE::CXR_OnlineManager* manager = Manager();
    ONLINE::ILoginModule* login = manager ? manager->GetLoginModule() : nullptr;
    if (!login) return;
    const int32_t answer = login->Login(&m_oLoginCallback, true, false, true);
    // Under way or done already: the player waits behind the please-wait dialog either way.
    if (answer != OnlineLogin_Running && answer != OnlineLogin_Done) return;
    if (IMessageDispatcher* dispatcher = Dispatcher())
        m_uiDialog = dispatcher->PostMessage(ZUN::CObjectId(kPleaseWaitDialog), nullptr, nullptr, nullptr, 0);
}

void CheckOnlineLoginState::OnLoginResult(ONLINE::LoginEvent event)
{
    ONLINE::CXR_OnlineManager* manager = Manager();
    if (event.kind == ONLINE::LoginEvent::kSucceeded) {
        // The manager (and through the login level its match maker) takes the player's nick
        // and service profile: the matches he hosts are named after him and his record in
        // every session carries them.
        const CXR_ProfileMng* profiles = GetProfileManager();
        const GameSpy::CGS_System* service = GameSpy::CGS_System::GetInstance();
        if (manager && profiles && service && profiles->GetOnlineNick())
            manager->SetLocalProfile(profiles->GetOnlineNick(), service->GetProfileId());
        // Detail 2 becomes level 1 and makes the mode ready at once, without asking the owner.
        // Detail 1 becomes level 2 and any other detail level 3.
        if (event.detail == 2) {
            if (manager) manager->SetLoginLevel(1);
            m_bModeReady = true;
        } else if (manager) {
            manager->SetLoginLevel(event.detail == 1 ? 2 : 3);
        }
        if (auto* stats = GameFlow::FindModule<IPlayerStatsModule>(*this)) stats->LoadPlayerStats();
        return;
    }
    if (event.kind != ONLINE::LoginEvent::kFailed) return;
    // m_uiDialog holds a single request, so the please-wait dialog must be closed before the
    // error's id takes its place; otherwise nothing could close it any more.
    CloseDialog();
    ONLINE::ILoginModule* login = manager ? manager->GetLoginModule() : nullptr;
    IMessageDispatcher* dispatcher = Dispatcher();
    if (!login || !dispatcher) return;
    const DialogManager::ExpectedResponses expected{"OK"};
    // Repeated failures subscribe only once, and a subscription that didn't succeed is tried again
    // at the next one.
    if (!m_bSubscribed) m_bSubscribed = m_oResponse.Subscribe(this);
    m_uiDialog = dispatcher->PostMessage(ZUN::CObjectId(login->GetErrorDialogId(event.code, true)), &m_oResponse,
                                         &expected, nullptr, 0);
}

// Only notes the confirmation; the label is fired from the next OnUpdate. The id is dropped
// without a close, so OnExit has no dialog left to close.
void CheckOnlineLoginState::OnDialogEvent()
{
    if (m_uiDialog == IMessageDispatcher::kNoRequest) return;
    if (!m_oResponse.GetResponseId().EqualsName("OK")) return;
    m_bLoginErrorConfirmed = true;
    m_uiDialog = IMessageDispatcher::kNoRequest;
}

void CheckOnlineLoginState::OnNotify(IObject* source, int32_t event, uintptr_t)
{
    if (!m_pContentTask || source != m_pContentTask.get()) return;
    // A failed fetch ends the wait just as a finished one does, and no later state tries again in
    // this run. The task isn't released here, as this call may come from inside its own Step.
    if (event != IContentTableTask::kEventFinished && event != IContentTableTask::kEventFailed) return;
    s_bContentTableFetched = true;
    m_bContentTableFetched = true;
}

void CheckOnlineLoginState::OnUpdate()
{
    if (m_bLoginErrorConfirmed) {
        // Cleared before firing, so that one confirmation gives one label.
        m_bLoginErrorConfirmed = false;
        GameFlow::FireLabel(*this, "LOGIN_ERROR");
        return;
    }
    ONLINE::CXR_OnlineManager* manager = Manager();
    const int32_t level = manager ? manager->GetLoginLevel() : 0;
    if (level == 0) return;

    IPlayerStatsModule* stats = GameFlow::FindModule<IPlayerStatsModule>(*this);
    // Without a statistics module there is nothing to wait for.
    m_bStatisticsReady = m_bStatisticsReady || !stats || stats->IsPlayerStatsLoaded();
    // Like the statistics flag, this one stays set once true: a mode that stops being ready later
    // doesn't hold the login back again.
    m_bModeReady = m_bModeReady || IsOwnerReady();

    // The fetch waits for the statistics and moves one step per update. The update that makes the
    // task only observes it; the first Step comes in the next one. If the task reports its end
    // from within Step, the check below passes in the same update.
    if (m_bStatisticsReady && !m_bContentTableFetched) {
        m_bContentTableFetched = s_bContentTableFetched;
        if (m_bContentTableFetched) {
            // Another state fetched it meanwhile.
        } else if (!m_pContentTask) {
            if (TaskMaker()) m_pContentTask = TaskMaker()();
            if (m_pContentTask) {
                m_pContentTask->AddObserver(this);
            } else {
                // Nothing can fetch the table: the game goes on without it.
                s_bContentTableFetched = true;
                m_bContentTableFetched = true;
            }
        } else {
            m_pContentTask->Step();
        }
    }

    if (!m_bStatisticsReady || !m_bModeReady || !m_bContentTableFetched) return;
    // Reached on every update while the state stays current. Level 1 doesn't tell the statistics
    // module that the login is complete; levels 2 and 3 do.
    switch (level) {
    case 1: GameFlow::FireLabel(*this, "LOGGED_IN_SILVER"); break;
    case 2:
        GameFlow::FireLabel(*this, "LOGGEDIN_NOCHAT");
        if (stats) stats->OnLoginComplete();
        break;
    case 3:
        GameFlow::FireLabel(*this, "LOGGED_IN");
        if (stats) stats->OnLoginComplete();
        break;
    default: GameFlow::FireLabel(*this, "LOGIN_ERROR"); break;
    }
}

// Clearing the flag lets a later failure subscribe again and keeps the destructor from
// unsubscribing twice. The ready flags are kept, so a second visit doesn't wait for them again.
void CheckOnlineLoginState::OnExit()
{
    if (m_bSubscribed) {
        m_oResponse.Unsubscribe(this);
        m_bSubscribed = false;
    }
    CloseDialog();
}
