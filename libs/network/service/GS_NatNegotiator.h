// How a joining machine learns where the host of a listed match can be reached: the host's
// private address behind the same public address, its public address when it takes direct
// connections; the online kit's NAT negotiation otherwise, which the local service does not
// offer, so such a join fails with error 11.
#pragma once
#include <cstdint>

#include "libs/network/transport/UGNetAddress.h"

namespace NET {

class CGS_NetHost;

class CGS_NatNegotiator {
public:
    enum State : int32_t { kIdle = 0, kResolving = 1, kSucceeded = 6, kFailed = 7 };
    enum Error : int32_t { kNoError = 0, kKitFailure = 11, kTimedOut = 13 };
    // The public address a service on this machine reports for every machine.
    static constexpr uint32_t kServicePublicIp = 0x7F000001;

    void Start(const CGS_NetHost* host, int32_t gameSocket);
    // One step; false once finished.
    bool Update();
    void Reset();

    int32_t GetState() const { return m_iState; }
    int32_t GetErrorCode() const { return m_iError; }
    const UGNetAddress& GetAddress() const { return m_oAddress; }

private:
    int32_t m_iState = kIdle;
    int32_t m_iError = kNoError;
    int32_t m_iSocket = -1;
    const CGS_NetHost* m_pHost = nullptr;
    UGNetAddress m_oAddress;
};

} // namespace NET
