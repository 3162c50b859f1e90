// One local player as the platform sees it: whether they are signed in, whether they have an
// online account, and the account's name that the online login and the net player use.
#pragma once
#include <cstdint>

class CXR_Profile {
public:
    static constexpr uint32_t kStateSignedIn = 1u << 0;
    static constexpr uint32_t kStateOnlineAccount = 1u << 31;
    // 31 characters and the terminator.
    static constexpr uint32_t kAccountNameBytes = 32;

    CXR_Profile() = default;
    CXR_Profile(const CXR_Profile&) = delete;
    CXR_Profile& operator=(const CXR_Profile&) = delete;
    virtual ~CXR_Profile() = default;

    // A platform signs its player in here; the base profile has no platform behind it.
    virtual void SignIn() {}

    uint64_t GetLocalUserId() const { return m_uiLocalUserId; }
    uint64_t GetOnlineUserId() const { return m_uiOnlineUserId; }
    int32_t GetIndex() const { return m_iIndex; }
    void SetIndex(int32_t index) { m_iIndex = index; }
    uint32_t GetState() const { return m_uiState; }
    bool HasOnlineAccount() const { return (m_uiState & kStateOnlineAccount) != 0; }
    const char* GetAccountName() const { return m_szAccountName; }

protected:
    // Copies at most the room there is, always terminated.
    static void CopyText(char* target, uint32_t capacity, const char* text);

    uint64_t m_uiLocalUserId = 0;  // 0 while signed out
    uint64_t m_uiOnlineUserId = 0; // 0 without an online account
    int32_t m_iIndex = 0;
    uint32_t m_uiState = 0;
    char m_szAccountName[kAccountNameBytes] = {};
};
