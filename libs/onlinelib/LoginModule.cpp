/*
 * Runs one login attempt at a time against the online service and reports its end to a single
 * listener. Login checks what can be checked locally, then RemoteLogin joins a login under way,
 * accepts an existing one or starts a new one. Later service events reach RemoteLoginHandler,
 * which turns them into Succeed or Fail. Both of these go through EndAttempt, which stops
 * observing and forgets the listener before the listener is called. The service and the profile
 * manager are looked up at each use, as either may be absent.
 */
#include "libs/onlinelib/LoginModule.h"

#include "libs/iolib/DataIntegrity.h"
#include "libs/network/service/GS_System.h"
#include "libs/savesystem/ProfileMng.h"

namespace ONLINE {

namespace {

using GameSpy::CGS_System;

bool IsEmpty(const char* text)
{
    return !text || !text[0];
}

} // namespace

LoginModule::LoginModule() = default;

// Destroying the module drops a running attempt silently: EndAttempt calls no listener.
LoginModule::~LoginModule()
{
    EndAttempt();
}

LoginModule::RemoteLoginHandler::~RemoteLoginHandler()
{
    if (CGS_System* service = CGS_System::GetInstance()) service->RemoveObserver(this);
}

int32_t LoginModule::Login(LoginListener* listener, bool forceNewLogin, bool skipAccountCheck, bool thirdFlag)
{
    m_remoteHandler.m_bForceNewLogin = forceNewLogin;
    m_remoteHandler.m_bSkipAccountCheck = skipAccountCheck;
    m_remoteHandler.m_bThirdFlag = thirdFlag;
    // Set before the checks because Fail reports to it. The module holds one listener, so a new
    // call takes the place of an earlier caller's.
    m_pListener = listener;

    CXR_ProfileMng* profiles = GetProfileManager();
    if (!profiles || profiles->GetCurrentProfileIndex() == -1) return Fail(OnlineLogin_NoProfile, false);
    if (GetDataIntegrityMark()) return Fail(OnlineLogin_DataModified, false);
    // With the check skipped, the credentials go to the service as they are, even if empty.
    if (!skipAccountCheck && (IsEmpty(profiles->GetOnlineNick()) || IsEmpty(profiles->GetOnlinePassword()) ||
                              IsEmpty(profiles->GetOnlineEmail())))
        return Fail(OnlineLogin_IncompleteAccount, false);
    return RemoteLogin();
}

// Relies on Login having found a profile manager, whose pointer is used below without another
// check.
int32_t LoginModule::RemoteLogin()
{
    CGS_System* service = CGS_System::GetInstance();
    // Without the service no login can start.
    if (!service) return Fail(OnlineLogin_NotStarted, false);
    // Tested before the force flag, so that forcing a new login never breaks off one that is still
    // connecting.
    if (service->IsConnecting()) {
        // The login under way completes this attempt too; it may have been started by
        // someone else, so the handler makes sure it hears of it.
        if (!Observe(*service)) return Fail(OnlineLogin_NotStarted, false);
        return OnlineLogin_Running;
    }
    if (!m_remoteHandler.m_bForceNewLogin && service->IsLoggedIn()) {
        Succeed();
        return OnlineLogin_Done;
    }
    service->ResetToIdle();
    // A login nobody would hear the end of is not started.
    if (!Observe(*service)) return Fail(OnlineLogin_NotStarted, false);
    CXR_ProfileMng* profiles = GetProfileManager();
    const int32_t started =
        service->Login(profiles->GetOnlineNick(), profiles->GetOnlineEmail(), profiles->GetOnlinePassword(), true);
    if (started != 1) return Fail(OnlineLogin_NotStarted, false);
    return OnlineLogin_Running;
}

int32_t LoginModule::Fail(int32_t code, bool serviceError)
{
    // Copied first because EndAttempt clears the member. The call itself comes last, so that a
    // listener starting a new login from inside the callback does not have that attempt wiped.
    LoginListener* listener = m_pListener;
    CXR_ProfileMng* profiles = GetProfileManager();
    if (profiles) profiles->NotifyOnlineSignInEnded();
    EndAttempt();
    // A failure the service reported tells the profile manager once more.
    if (serviceError && profiles) profiles->NotifyOnlineSignInEnded();
    if (listener) (*listener)(LoginEvent{LoginEvent::kFailed, 0, code});
    return code;
}

void LoginModule::Succeed()
{
    LoginListener* listener = m_pListener;
    // Asked as the platform's sign-in would be; the answer does not change the event.
    if (CXR_ProfileMng* profiles = GetProfileManager()) (void)profiles->GetCurrentProfileIndex();
    EndAttempt();
    if (listener) (*listener)(LoginEvent{LoginEvent::kSucceeded, 0, 0});
}

// Also runs when nothing is under way, for instance after a failed check in Login, so each step
// must tolerate there being nothing to remove.
void LoginModule::EndAttempt()
{
    if (CXR_ProfileMng* profiles = GetProfileManager()) profiles->RemoveListener(&m_signinListener);
    if (CGS_System* service = CGS_System::GetInstance()) service->RemoveObserver(&m_remoteHandler);
    m_bWaiting = false;
    m_pListener = nullptr;
}

bool LoginModule::Observe(CGS_System& service)
{
    m_bWaiting = service.AddObserver(&m_remoteHandler);
    return m_bWaiting;
}


void LoginModule::RemoteLoginHandler::OnNotify(IObject* source, int32_t event, uintptr_t argument)
{
    CGS_System* service = CGS_System::GetInstance();
    // With no service both pointers could be null and would compare equal, hence the separate test
    // of the source.
    if (!source || source != service) return;
    if (event == GameSpy::ServiceEvent_LoggedIn) {
        m_pModule->Succeed();
        return;
    }
    if (event != GameSpy::ServiceEvent_ServiceError) return;
    GameSpy::SGS_Error error;
    service->GetLastError(error);
    const int32_t code = MapServiceError(error.category, error.code);
    // Zero marks an error category that is not mapped to a login result; the attempt then stays
    // open and waits for a later event.
    if (code != 0) m_pModule->Fail(code, true);
}

int32_t LoginModule::MapServiceError(int32_t category, int32_t code)
{
    if (category == 1) {
        // The service's login errors 0 to 7 in their order.
        static constexpr int32_t kLoginCodes[] = {
            OnlineLogin_ServiceDown,     OnlineLogin_ServiceTempDown, OnlineLogin_InvalidProfile,
            OnlineLogin_InvalidPassword, OnlineLogin_InvalidEmail,    OnlineLogin_AuthFailedFive,
            OnlineLogin_AuthFailedSix,   OnlineLogin_InvalidNick,
        };
        // Code 3 gives OnlineLogin_InvalidPassword; 8 or -1 lies outside the table and gives
        // OnlineLogin_NotStarted.
        if (code >= 0 && code < int32_t(sizeof kLoginCodes / sizeof kLoginCodes[0])) return kLoginCodes[code];
        return OnlineLogin_NotStarted;
    }
    if (category == 3) return code == 1 ? OnlineLogin_AlreadySignedIn : OnlineLogin_ConnectionError;
    return 0;
}

// Only asks the service: a listener still waiting is neither told nor removed here.
int32_t LoginModule::Logout()
{
    CGS_System* service = CGS_System::GetInstance();
    return service ? service->BeginDisconnect() : 0;
}

bool LoginModule::IsLoggedIn() const
{
    const CGS_System* service = CGS_System::GetInstance();
    return service && service->IsLoggedIn();
}

void LoginModule::RemoveListener(LoginListener* listener)
{
    // The login itself goes on; Succeed and Fail skip the call when no listener is left.
    if (listener && listener == m_pListener) m_pListener = nullptr;
}

// OnlineLogin_ConnectionError and OnlineLogin_NotStarted have no case of their own, so their
// dialog depends on `generic`. The results are string literals, which the caller must not free.
const char* LoginModule::GetErrorDialogId(int32_t code, bool generic) const
{
    switch (code) {
    case OnlineLogin_AlreadySignedIn: return "DIALOG_OL_ALREADY_SIGNIN";
    case OnlineLogin_NoProfile: return "DIALOG_OL_NO_PROFILE";
    case OnlineLogin_IncompleteAccount: return "DIALOG_OL_CONF_PROFILE";
    case OnlineLogin_InvalidProfile: return "DIALOG_OL_INVALID_PROFILE";
    case OnlineLogin_InvalidEmail: return "DIALOG_OL_INVALID_EMAIL";
    case OnlineLogin_InvalidPassword: return "DIALOG_OL_INVALID_PWD";
    case OnlineLogin_InvalidNick: return "DIALOG_OL_PSN_INVALID_NICK";
    case OnlineLogin_AuthFailedSix:
    case OnlineLogin_AuthFailedFive: return "DIALOG_OL_PSN_AUTH_ERROR";
    case OnlineLogin_SignInGeneric:
    case OnlineLogin_SignInGenericOther: return "DIALOG_OL_LOGIN_SIGNIN_GEN_ERR";
    case OnlineLogin_ServiceDown: return "DIALOG_OL_SERVICE_DOWN";
    case OnlineLogin_ServiceTempDown: return "DIALOG_OL_SERVICE_TEMP_DOWN";
    case OnlineLogin_AccountClosed: return "DIALOG_OL_PSN_ACCOUNT_CLOSED";
    case OnlineLogin_AccountSuspended: return "DIALOG_OL_PSN_ACCOUNT_SUSPEND";
    case OnlineLogin_AgeRestricted: return "DIALOG_OL_PSN_AGE_RESTRICTION";
    case OnlineLogin_Cable: return "DIALOG_OL_LOGIN_CABLE";
    case OnlineLogin_DataModified: return "DIALOG_OL_SHA1_FAILED";
    default: return generic ? "DIALOG_OL_GENERIC_LOGIN_ERROR" : "DIALOG_OL_NETWORK_ERROR";
    }
}

} // namespace ONLINE
