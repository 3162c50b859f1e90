// The NAT-cookie job: draws a cookie and has the master server pass it to a host, which
// then negotiates with this machine by the same cookie. Started on the main thread,
// stepped on the service thread.
#pragma once
#include <atomic>
#include <cstdint>

#include "libs/network/service/GS_ServiceData.h"

namespace OnlineKit {
class OnlineKit;
}

namespace GameSpy {

class CGS_NatCookieHelper {
public:
    enum State : int32_t { Idle = 0, SendRequested = 1, Sent = 2, Failed = 3 };

    CGS_NatCookieHelper(SGS_ServiceData& data, OnlineKit::OnlineKit& kit) : m_data(data), m_kit(kit) {}
    // Host address in network order. 1 started, 2 when busy.
    int32_t Start(uint32_t address, uint16_t port);
    void Think();
    void SetIdle() { m_state = Idle; }
    // 0 idle or sent, 1 sending, 2 failed.
    int32_t GetDoneState() const;

private:
    SGS_ServiceData& m_data;
    OnlineKit::OnlineKit& m_kit;
    std::atomic<int32_t> m_state{Idle};
    uint32_t m_address = 0;
    uint16_t m_port = 0;
};

} // namespace GameSpy
