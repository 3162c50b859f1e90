// Machine addresses of the transport.
#include "libs/network/transport/UGNetAddress.h"

namespace NET {

UGNetAddress::UGNetAddress() = default;

UGNetAddress::UGNetAddress(uint32_t ip, uint16_t port)
{
    SetIp(ip);
    SetPort(port);
}

UGNetAddress::UGNetAddress(const ZUN::SocketAddressV4& socketAddress) : m_oAddress(socketAddress) {}

const UGNetAddress& UGNetAddress::GetAnyAddress()
{
    static const UGNetAddress any(0, 0);
    return any;
}

uint16_t UGNetAddress::GetPort() const { return ZUN::NetworkToHost16(m_oAddress.portNetworkOrder); }

void UGNetAddress::SetPort(uint16_t port) { m_oAddress.portNetworkOrder = ZUN::HostToNetwork16(port); }

uint32_t UGNetAddress::GetIp() const { return ZUN::NetworkToHost32(m_oAddress.addressNetworkOrder); }

void UGNetAddress::SetIp(uint32_t ip) { m_oAddress.addressNetworkOrder = ZUN::HostToNetwork32(ip); }

void UGNetAddress::SetSocketAddress(const ZUN::SocketAddressV4& socketAddress) { m_oAddress = socketAddress; }

bool UGNetAddress::Equals(const UGNetAddress& a, const UGNetAddress& b)
{
    if (a.m_oAddress.addressNetworkOrder != 0 && b.m_oAddress.addressNetworkOrder != 0) {
        return a.m_oAddress.addressNetworkOrder == b.m_oAddress.addressNetworkOrder &&
               a.m_oAddress.family == b.m_oAddress.family && a.m_oAddress.portNetworkOrder == b.m_oAddress.portNetworkOrder;
    }
    return a.m_uiPeerId == b.m_uiPeerId;
}

uint32_t UGNetAddress::GetLocalIp() { return ZUN::GetFirstNonLoopbackIPv4(); }

} // namespace NET
