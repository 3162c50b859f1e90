// A machine of an online match: its IPv4 socket address and its peer id. A datagram just
// received has an address and no id; a machine reached only through the mesh has an id and
// no address.
#pragma once
#include <cstdint>

#include "libs/network/transport/AbstractNetAddress.h"
#include "platform/engine/UdpSockets.h"

namespace NET {

class UGNetAddress : public AbstractNetAddress {
public:
    // Any address, port 0, no peer id.
    UGNetAddress();
    // Address and port in host order.
    UGNetAddress(uint32_t ip, uint16_t port);
    explicit UGNetAddress(const ZUN::SocketAddressV4& socketAddress);
    UGNetAddress(const UGNetAddress&) = default;
    UGNetAddress& operator=(const UGNetAddress&) = default;
    void Assign(const UGNetAddress& other) { *this = other; }

    // Address 0, port 0, built on first use.
    static const UGNetAddress& GetAnyAddress();

    uint16_t GetPort() const override;
    void SetPort(uint16_t port);
    uint32_t GetIp() const;
    void SetIp(uint32_t ip);
    const ZUN::SocketAddressV4& GetSocketAddress() const { return m_oAddress; }
    // Replaces the socket address; the peer id stays.
    void SetSocketAddress(const ZUN::SocketAddressV4& socketAddress);

    // With an IPv4 address on both sides: the same address, family and port (peer ids are
    // not compared). Otherwise the same peer id.
    static bool Equals(const UGNetAddress& a, const UGNetAddress& b);

    // The machine's own IPv4 address in host order (the first that is not a loopback
    // address); 0 when there is none.
    static uint32_t GetLocalIp();

private:
    ZUN::SocketAddressV4 m_oAddress;
};

} // namespace NET
