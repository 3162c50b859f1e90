// The PC's one local player: signed in from the start, and holding an online account once
// the launcher's three account fields (nick, e-mail address, password) are all filled in.
#pragma once
#include "libs/savesystem/Profile.h"

class CXR_PCProfile : public CXR_Profile {
public:
    // 63 characters and the terminator.
    static constexpr uint32_t kAccountFieldBytes = 64;

    CXR_PCProfile() = default;
    // The password does not outlive the profile in memory.
    ~CXR_PCProfile() override;

    // Signed in (local id 1); with all three account texts filled in also with an online
    // account (online id 2).
    void SignIn() override;
    // The launcher's account fields in their order (nick, e-mail address, password), cut to
    // the room the profile has; the profile is then signed in again with them.
    void SetAccount(const char* first, const char* second, const char* third);

    const char* GetSecondAccountField() const { return m_szSecondField; }
    const char* GetThirdAccountField() const { return m_szThirdField; }

private:
    char m_szSecondField[kAccountFieldBytes] = {};
    char m_szThirdField[kAccountFieldBytes] = {};
};
