// The online manager's login module as the pages and flows that need to be online see it:
// they ask it to log in, wait for its one event, and show the dialog it names for a failure.
#pragma once
#include <cstdint>

#include "game/flow/machine/Module.h"
#include "libs/onlinelib/LoginEvent.h"

namespace ONLINE {

class ILoginModule : public IModule {
public:
    static constexpr ZUN::TypeDescriptor kType{"ILoginModule", &IModule::kType};

    // 1 running (the event follows), 0 logged in already (the success event came first),
    // negative: failed, the failure event came first. The online login state of the game
    // flow asks (true, false, true), every other caller (false, false, false).
    virtual int32_t Login(LoginListener* listener, bool forceNewLogin, bool skipAccountCheck, bool thirdFlag) = 0;
    // The service's answer to the disconnect, 0 without a service.
    virtual int32_t Logout() = 0;
    // The dialog that explains a login result code; codes without their own dialog get the
    // generic login error when `generic` is set, else the network error.
    virtual const char* GetErrorDialogId(int32_t code, bool generic) const = 0;
    virtual bool IsLoggedIn() const = 0;
    // A caller going away withdraws its listener; another caller's listener stays.
    virtual void RemoveListener(LoginListener* listener) = 0;
};

// A page's login: `module` asked as every caller but the game flow's login state asks it;
// without a module the listener hears the failure "not started" at once. True when the
// module was asked (its answer may have come before the return).
inline bool AskLogin(ILoginModule* module, LoginListener& listener)
{
    if (!module) {
        listener(LoginEvent{LoginEvent::kFailed, 0, OnlineLogin_NotStarted});
        return false;
    }
    module->Login(&listener, false, false, false);
    return true;
}

} // namespace ONLINE
