// The error the online pages show: a code and a subcode. Code 37 is "no error", so a pair
// that was never set reads (37, 0).
#pragma once
#include <cstdint>

namespace ONLINE {

enum OnlineErrorCode : int32_t {
    kOnlineErrorNone = 37,
    kOnlineErrorJoinFailed = 40,
    kOnlineErrorSessionFailed = 42,
    kOnlineErrorAbandoned = 43,
    kOnlineErrorMatchMaking = 44,
    kOnlineErrorConnectionLost = 46,
};

struct OnlineErrorPair {
    int32_t m_iCode = kOnlineErrorNone;
    int32_t m_iSubcode = 0;

    bool IsSet() const { return m_iCode != kOnlineErrorNone; }
    void Clear() { *this = OnlineErrorPair{}; }
    bool operator==(const OnlineErrorPair&) const = default;
};

} // namespace ONLINE
