// The NAT-cookie job's step.
#include "libs/network/service/GS_NatCookieHelper.h"

#include <chrono>

#include "platform/onlinekit/OnlineKit.h"

namespace GameSpy {

// The address and port are stored before the state, because Think() reads them as soon as it sees
// SendRequested.
int32_t CGS_NatCookieHelper::Start(uint32_t address, uint16_t port)
{
    if (m_state.load() != Idle) return 2;
    m_address = address;
    m_port = port;
    m_state = SendRequested;
    return 1;
}

int32_t CGS_NatCookieHelper::GetDoneState() const
{
    const int32_t s = m_state.load();
    if (s == Idle || s == Sent) return 0;
    return s == SendRequested ? 1 : 2;
}

void CGS_NatCookieHelper::Think()
{
    // Both outcomes below leave this state, so one start makes one attempt.
    if (m_state.load() != SendRequested) return;
    // A cookie from the tick count: any 32-bit value, drawn fresh for each host.
    uint32_t x = uint32_t(std::chrono::duration_cast<std::chrono::milliseconds>(
                              std::chrono::steady_clock::now().time_since_epoch())
                              .count());
    // Each shift-and-xor step can be undone, so different tick counts give different cookies; a
    // count of 1 becomes 270369.
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    const int32_t cookie = int32_t(x);
    if (m_kit.SendNatCookie(m_address, m_port, cookie) == 0) {
        // Kept only after a successful send; a failure leaves the earlier cookie in the record.
        m_data.natCookie = cookie;
        m_state = Sent;
    } else {
        m_data.RecordError(3, 0);
        m_state = Failed;
    }
}

} // namespace GameSpy
