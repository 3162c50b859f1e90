// Where a network manager's datagrams go in and out: its own socket, or something put in
// front of it (a test's lossy link).
#pragma once
#include <cstdint>

namespace NET {

class UGNetAddress;

class DatagramPort {
public:
    virtual ~DatagramPort() = default;
    // As UdpSocket::Receive and UdpSocket::Send.
    virtual int32_t Receive(void* buffer, uint32_t size, UGNetAddress& from, uint32_t& length) = 0;
    virtual int32_t Send(const void* data, uint32_t length, const UGNetAddress& to) = 0;
};

} // namespace NET
