// The transport's one UDP socket: non-blocking, bound to the local address. The match maker
// lends its handle to the online kit so that the kit's packets share the port.
#pragma once
#include <cstdint>

#include "libs/network/transport/UGNetAddress.h"

namespace NET {

class UdpSocket {
public:
    enum State : uint32_t { kError = 0, kClosed = 1, kBound = 2 };
    // Receive outcomes.
    enum : int32_t { kReceiveOk = 0, kReceiveRefused = 1, kReceiveFatal = 2 };

    UdpSocket() = default;
    ~UdpSocket();
    UdpSocket(const UdpSocket&) = delete;
    UdpSocket& operator=(const UdpSocket&) = delete;

    // Refused in the error and bound states. Binds to the address's IPv4 address and port.
    bool Open(const UGNetAddress& local);
    void Close();
    // Closes; an error state becomes closed.
    void Reset();
    // 0: a datagram was taken (length > 0) or nothing is waiting (length 0); 1: the port at
    // the out address refused an earlier datagram; 2: the socket is unusable.
    int32_t Receive(void* buffer, uint32_t size, UGNetAddress& from, uint32_t& length);
    // The bytes sent (a datagram the network refuses or a full send buffer count as sent);
    // -1 when not bound or the socket failed.
    int32_t Send(const void* data, uint32_t length, const UGNetAddress& to);

    int GetHandle() const { return m_iHandle; }
    State GetState() const { return m_eState; }
    // The port the socket is bound to (the system's choice when opened on port 0).
    uint16_t GetBoundPort() const;
    UGNetAddress GetBoundAddress() const;

private:
    int m_iHandle = -1;
    State m_eState = kClosed;
};

} // namespace NET
