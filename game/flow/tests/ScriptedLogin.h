// A login module for the flow tests: it answers as scripted, keeps the listener and the
// arguments of each login, reports an event inside the call when told, and names the
// service-down dialog for that code and the login error dialog for any other.
#pragma once
#include <cstdint>
#include <vector>

#include "libs/onlinelib/LoginEvent.h"
#include "libs/onlinelib/LoginModule.h"

namespace FlowTest {

class ScriptedLogin : public ONLINE::ILoginModule {
public:
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &ONLINE::LoginModule::kType; }
    int32_t Login(ONLINE::LoginListener* l, bool force, bool skip, bool third) override
    {
        listener = l;
        args = {force, skip, third};
        ++calls;
        if (eventInCall) (*l)(*eventInCall);
        return answer;
    }
    int32_t Logout() override { return 0; }
    const char* GetErrorDialogId(int32_t code, bool generic) const override
    {
        genericAsked = generic;
        return code == OnlineLogin_ServiceDown ? "DIALOG_OL_SERVICE_DOWN" : "DIALOG_OL_LOGIN_ERROR";
    }
    bool IsLoggedIn() const override { return false; }
    void RemoveListener(ONLINE::LoginListener* l) override
    {
        if (listener == l) listener = nullptr;
    }
    void Send(ONLINE::LoginEvent e) { (*listener)(e); }

    ONLINE::LoginListener* listener = nullptr;
    std::vector<bool> args;
    int calls = 0;
    int32_t answer = OnlineLogin_Running;
    const ONLINE::LoginEvent* eventInCall = nullptr;
    mutable bool genericAsked = false;
};

} // namespace FlowTest
