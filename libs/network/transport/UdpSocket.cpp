// The transport's UDP socket over the platform's datagram sockets.
#include "libs/network/transport/UdpSocket.h"

namespace NET {

UdpSocket::~UdpSocket() { Close(); }

bool UdpSocket::Open(const UGNetAddress& local)
{
    if (m_eState != kClosed) return false;
    const int handle = ZUN::UdpCreate();
    if (handle == ZUN::kInvalidSocket) {
        m_eState = kError;
        return false;
    }
    // The address is bound as given: a loopback address stays loopback, so that a socket
    // asked for the local machine only is not reachable from the network.
    ZUN::SocketAddressV4 bindTo = local.GetSocketAddress();
    bindTo.family = 2;
    if (!ZUN::UdpBind(handle, bindTo)) {
        ZUN::UdpClose(handle);
        m_iHandle = -1;
        return false;
    }
    m_iHandle = handle;
    m_eState = kBound;
    return true;
}

void UdpSocket::Close()
{
    if (m_eState == kBound && m_iHandle != -1) {
        ZUN::UdpClose(m_iHandle);
        m_iHandle = -1;
    }
    m_eState = kClosed;
}

void UdpSocket::Reset()
{
    Close();
    if (m_eState == kError) m_eState = kClosed;
}

int32_t UdpSocket::Receive(void* buffer, uint32_t size, UGNetAddress& from, uint32_t& length)
{
    length = 0;
    if (m_eState != kBound) return kReceiveFatal;
    ZUN::SocketAddressV4 sender;
    ZUN::UdpReceiveOutcome outcome = ZUN::UdpReceive(m_iHandle, buffer, size, &sender, &length);
    // Empty datagrams carry nothing; they are passed over so that a stream of them cannot
    // read as "nothing waiting" and hold back the datagrams behind them.
    for (int skipped = 0; outcome == ZUN::UdpReceiveOutcome::Datagram && length == 0 && skipped < 64; ++skipped)
        outcome = ZUN::UdpReceive(m_iHandle, buffer, size, &sender, &length);
    switch (outcome) {
    case ZUN::UdpReceiveOutcome::Datagram:
        if (length > 0) from.SetSocketAddress(sender);
        return kReceiveOk;
    case ZUN::UdpReceiveOutcome::NothingWaiting:
        length = 0;
        return kReceiveOk;
    case ZUN::UdpReceiveOutcome::Refused:
        length = 0;
        from.SetSocketAddress(sender);
        return kReceiveRefused;
    case ZUN::UdpReceiveOutcome::Fault:
        break;
    }
    length = 0;
    return kReceiveFatal;
}

int32_t UdpSocket::Send(const void* data, uint32_t length, const UGNetAddress& to)
{
    if (m_eState != kBound) return -1;
    return ZUN::UdpSendTo(m_iHandle, data, length, to.GetSocketAddress());
}

uint16_t UdpSocket::GetBoundPort() const { return GetBoundAddress().GetPort(); }

UGNetAddress UdpSocket::GetBoundAddress() const
{
    ZUN::SocketAddressV4 a;
    if (m_eState != kBound || !ZUN::UdpGetBoundAddress(m_iHandle, &a)) return UGNetAddress();
    return UGNetAddress(a);
}

} // namespace NET
