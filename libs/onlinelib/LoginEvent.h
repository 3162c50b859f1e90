// How a login attempt ends, as its caller hears it: the event handed to the caller's
// listener and the result codes of the login (each negative code has its own dialog).
#pragma once
#include <cstdint>

#include "libs/genericlib/Functor.h"

enum OnlineLoginCode : int32_t {
    OnlineLogin_Running = 1,              // the event follows later
    OnlineLogin_Done = 0,                 // logged in already; the event came before the return
    OnlineLogin_AlreadySignedIn = -1000,  // the account is signed in elsewhere
    OnlineLogin_NoProfile = -998,
    OnlineLogin_IncompleteAccount = -997, // nick, password or e-mail address empty
    OnlineLogin_InvalidProfile = -996,
    OnlineLogin_InvalidEmail = -995,
    OnlineLogin_InvalidPassword = -994,
    OnlineLogin_InvalidNick = -993,
    OnlineLogin_AuthFailedSix = -991,     // the service's authentication failures 6 and 5
    OnlineLogin_AuthFailedFive = -990,
    OnlineLogin_SignInGeneric = -989,
    OnlineLogin_ServiceDown = -988,
    OnlineLogin_ServiceTempDown = -987,
    OnlineLogin_AccountClosed = -986,
    OnlineLogin_AccountSuspended = -985,
    OnlineLogin_SignInGenericOther = -984,
    OnlineLogin_AgeRestricted = -983,
    OnlineLogin_ConnectionError = -982,
    OnlineLogin_Cable = -981,
    OnlineLogin_DataModified = -979,      // the game's data archive failed its digest
    OnlineLogin_NotStarted = -978,        // or any other error of the service's login
};

namespace ONLINE {

struct LoginEvent {
    static constexpr int32_t kSucceeded = 2;
    static constexpr int32_t kFailed = 3;

    int32_t kind = 0;
    int32_t detail = 0;
    int32_t code = 0; // an OnlineLoginCode on failure, 0 on success

    bool operator==(const LoginEvent&) const = default;
};

// The caller's listener; the caller owns it.
using LoginListener = ZUN::GFunctor1<LoginEvent>;

} // namespace ONLINE
