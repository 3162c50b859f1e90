// POSIX datagram sockets. A refused port reaches us through the socket's error queue
// (IP_RECVERR), which names the address the refused datagram went to.
#include "platform/engine/UdpSockets.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <ifaddrs.h>
#include <linux/errqueue.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace ZUN {

namespace {

sockaddr_in ToSystem(const SocketAddressV4& a)
{
    sockaddr_in s{};
    s.sin_family = AF_INET;
    s.sin_port = a.portNetworkOrder;
    s.sin_addr.s_addr = a.addressNetworkOrder;
    return s;
}

SocketAddressV4 FromSystem(const sockaddr_in& s)
{
    SocketAddressV4 a;
    a.family = 2;
    a.portNetworkOrder = s.sin_port;
    a.addressNetworkOrder = s.sin_addr.s_addr;
    return a;
}

// Errors the network reports back for an earlier datagram rather than faults of the socket.
bool IsNetworkError(int e)
{
    switch (e) {
    case ECONNREFUSED:
    case EHOSTUNREACH:
    case ENETUNREACH:
    case EHOSTDOWN:
    case ENETDOWN:
    case EMSGSIZE:
    case EPROTO:
    case ENOPROTOOPT:
    case ETIMEDOUT:
    case EACCES:
    case EPERM:
        return true;
    default:
        return false;
    }
}

enum class QueueResult { Empty, Refused, Other };

// Reads one entry of the error queue; a refused port gives its address.
QueueResult ReadErrorQueue(int handle, SocketAddressV4* from)
{
    sockaddr_in offender{};
    char control[512];
    char byte;
    iovec io{&byte, sizeof byte};
    msghdr msg{};
    msg.msg_name = &offender;
    msg.msg_namelen = sizeof offender;
    msg.msg_iov = &io;
    msg.msg_iovlen = 1;
    msg.msg_control = control;
    msg.msg_controllen = sizeof control;
    if (::recvmsg(handle, &msg, MSG_ERRQUEUE | MSG_DONTWAIT) < 0) return QueueResult::Empty;
    for (cmsghdr* c = CMSG_FIRSTHDR(&msg); c; c = CMSG_NXTHDR(&msg, c)) {
        if (c->cmsg_level != IPPROTO_IP || c->cmsg_type != IP_RECVERR) continue;
        sock_extended_err ee;
        std::memcpy(&ee, CMSG_DATA(c), sizeof ee);
        if (ee.ee_errno == ECONNREFUSED && msg.msg_namelen >= sizeof(sockaddr_in)) {
            if (from) *from = FromSystem(offender);
            return QueueResult::Refused;
        }
    }
    return QueueResult::Other;
}

// Passes over queued network errors up to the first refused port.
bool TakeRefusal(int handle, SocketAddressV4* from)
{
    // Bounded: a burst of errors is read over the following updates.
    for (int i = 0; i < 64; ++i) {
        switch (ReadErrorQueue(handle, from)) {
        case QueueResult::Empty: return false;
        case QueueResult::Refused: return true;
        case QueueResult::Other: break;
        }
    }
    return false;
}

} // namespace

uint16_t HostToNetwork16(uint16_t v) { return htons(v); }
uint32_t HostToNetwork32(uint32_t v) { return htonl(v); }
uint16_t NetworkToHost16(uint16_t v) { return ntohs(v); }
uint32_t NetworkToHost32(uint32_t v) { return ntohl(v); }

int UdpCreate()
{
    const int h = ::socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (h < 0) return kInvalidSocket;
    const int on = 1;
    ::setsockopt(h, IPPROTO_IP, IP_RECVERR, &on, sizeof on);
    // Room for bursts between two updates (a flood of hellos beside a live link): 1 MiB
    // asked, the system's most given where that is less.
    const int receiveBuffer = 1 << 20;
    ::setsockopt(h, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof receiveBuffer);
    return h;
}

bool UdpBind(int handle, const SocketAddressV4& address)
{
    if (handle < 0) return false;
    const sockaddr_in s = ToSystem(address);
    return ::bind(handle, reinterpret_cast<const sockaddr*>(&s), sizeof s) == 0;
}

void UdpClose(int handle)
{
    if (handle >= 0) ::close(handle);
}

bool UdpGetBoundAddress(int handle, SocketAddressV4* address)
{
    if (handle < 0 || !address) return false;
    sockaddr_in s{};
    socklen_t len = sizeof s;
    if (::getsockname(handle, reinterpret_cast<sockaddr*>(&s), &len) != 0 || s.sin_family != AF_INET) return false;
    *address = FromSystem(s);
    return true;
}

UdpReceiveOutcome UdpReceive(int handle, void* buffer, uint32_t size, SocketAddressV4* from, uint32_t* length)
{
    if (length) *length = 0;
    if (handle < 0) return UdpReceiveOutcome::Fault;
    for (int attempt = 0; attempt < 64; ++attempt) {
        sockaddr_in sender{};
        socklen_t len = sizeof sender;
        const ssize_t n = ::recvfrom(handle, buffer, size, 0, reinterpret_cast<sockaddr*>(&sender), &len);
        if (n >= 0) {
            if (from) *from = FromSystem(sender);
            if (length) *length = uint32_t(n);
            return UdpReceiveOutcome::Datagram;
        }
        const int e = errno;
        if (e == EINTR) continue;
        if (e == EAGAIN || e == EWOULDBLOCK) {
            // A send may have taken the pending error before us; the queue still holds it.
            return TakeRefusal(handle, from) ? UdpReceiveOutcome::Refused : UdpReceiveOutcome::NothingWaiting;
        }
        if (!IsNetworkError(e)) return UdpReceiveOutcome::Fault;
        if (TakeRefusal(handle, from)) return UdpReceiveOutcome::Refused;
    }
    return UdpReceiveOutcome::NothingWaiting;
}

int32_t UdpSendTo(int handle, const void* data, uint32_t length, const SocketAddressV4& to)
{
    if (handle < 0) return -1;
    const sockaddr_in s = ToSystem(to);
    for (;;) {
        const ssize_t n = ::sendto(handle, data, length, MSG_NOSIGNAL, reinterpret_cast<const sockaddr*>(&s), sizeof s);
        if (n >= 0) return int32_t(n);
        switch (errno) {
        case EINTR: continue;
        case EAGAIN:
#if EWOULDBLOCK != EAGAIN
        case EWOULDBLOCK:
#endif
        case ECONNREFUSED:
        case EHOSTUNREACH:
        case ENETUNREACH:
            return int32_t(length);
        default:
            return -1;
        }
    }
}

uint32_t GetFirstNonLoopbackIPv4()
{
    ifaddrs* list = nullptr;
    if (::getifaddrs(&list) != 0) return 0;
    uint32_t found = 0;
    for (ifaddrs* i = list; i && !found; i = i->ifa_next) {
        if (!i->ifa_addr || i->ifa_addr->sa_family != AF_INET) continue;
        sockaddr_in s;
        std::memcpy(&s, i->ifa_addr, sizeof s);
        const uint32_t ip = ntohl(s.sin_addr.s_addr);
        if ((ip >> 24) == 127) continue;
        found = ip;
    }
    ::freeifaddrs(list);
    return found;
}

} // namespace ZUN
