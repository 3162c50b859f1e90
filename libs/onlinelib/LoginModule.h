// Signs the player's online account in to the online service and tells the caller the
// outcome as one event: the account comes from the first player profile, the service's
// events and error pair decide the outcome. Main thread only.
#pragma once
#include <cstdint>

#include "libs/genericlib/IObject.h"
#include "libs/onlinelib/ILoginModule.h"
#include "libs/savesystem/ProfileNotify.h"

namespace GameSpy {
class CGS_System;
}

namespace ONLINE {

class LoginModule : public ILoginModule {
public:
    static constexpr ZUN::TypeDescriptor kType{"LoginModule", &ILoginModule::kType};

    LoginModule();
    // Ends a running attempt first: its listener hears nothing more.
    ~LoginModule() override;
    LoginModule(const LoginModule&) = delete;
    LoginModule& operator=(const LoginModule&) = delete;

    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }
    int32_t Login(LoginListener* listener, bool forceNewLogin, bool skipAccountCheck, bool thirdFlag) override;
    int32_t Logout() override;
    const char* GetErrorDialogId(int32_t code, bool generic) const override;
    bool IsLoggedIn() const override;
    void RemoveListener(LoginListener* listener) override;
    // There is always a network on this platform: no page shows a cable error.
    bool IsNetworkConnected() const { return true; }

    // Whether an attempt waits for the service's events.
    bool IsWaiting() const { return m_bWaiting; }
    // The login code of the service's error pair (category, code); 0 for a category that
    // does not end an attempt.
    static int32_t MapServiceError(int32_t category, int32_t code);

    class ProfileSigninListener : public CXR_ProfileNotify {
    public:
        explicit ProfileSigninListener(LoginModule* module) : m_pModule(module) {}
        bool OnProfileEvent(uint32_t event, intptr_t argument) override { return true; }

    private:
        LoginModule* m_pModule;
    };

    // Observes the online service while an attempt waits.
    class RemoteLoginHandler : public IObject {
    public:
        explicit RemoteLoginHandler(LoginModule* module) : m_pModule(module) {}
        // Stops observing the service when the service is still there.
        ~RemoteLoginHandler() override;
        void OnNotify(IObject* source, int32_t event, uintptr_t argument) override;

        bool m_bSkipAccountCheck = false;
        // Kept for the caller; nothing reads it on this platform.
        bool m_bThirdFlag = false;
        bool m_bForceNewLogin = true;

    private:
        LoginModule* m_pModule;
    };

private:
    int32_t RemoteLogin();
    // The attempt ends before the listener is called, so a listener may start the next
    // attempt or destroy the module from inside its call.
    int32_t Fail(int32_t code, bool serviceError);
    void Succeed();
    void EndAttempt();
    // Has the handler observe the service; false when the service cannot take it.
    bool Observe(GameSpy::CGS_System& service);

    LoginListener* m_pListener = nullptr;
    bool m_bWaiting = false;
    ProfileSigninListener m_signinListener{this};
    RemoteLoginHandler m_remoteHandler{this};
};

} // namespace ONLINE
