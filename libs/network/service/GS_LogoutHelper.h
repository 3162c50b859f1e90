// The logout job of the online service: releases what the login made. Started on the
// main thread, stepped on the service thread.
#pragma once
#include <atomic>
#include <cstdint>

#include "libs/network/service/GS_ServiceData.h"

namespace OnlineKit {
class OnlineKit;
}

namespace GameSpy {

// The logout job: releases what the login made.
class CGS_LogoutHelper {
public:
    CGS_LogoutHelper(SGS_ServiceData& data, OnlineKit::OnlineKit& kit) : m_data(data), m_kit(kit) {}
    // 1 started, 2 when not idle.
    int32_t Start();
    void Think();
    void Reset() { m_state = 0; }
    // 0 when finished, 1 when idle or running.
    int32_t GetDoneState() const { return m_state.load() == 2 ? 0 : 1; }

private:
    SGS_ServiceData& m_data;
    OnlineKit::OnlineKit& m_kit;
    std::atomic<int32_t> m_state{0};
};

} // namespace GameSpy
