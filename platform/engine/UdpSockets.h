// UDP sockets of the platform layer, over POSIX in place of WinSock: non-blocking datagram
// sockets, their receive and send outcomes as the transport counts them, and the machine's
// own IPv4 address. Addresses travel in the 16-byte IPv4 socket-address layout (family 2 in
// host order, port and address in network order, 8 zero bytes).
#pragma once
#include <cstdint>

namespace ZUN {

constexpr int kInvalidSocket = -1;

// The 16-byte IPv4 socket address as the system lays it out.
struct SocketAddressV4 {
    uint16_t family = 2;
    uint16_t portNetworkOrder = 0;
    uint32_t addressNetworkOrder = 0;
    uint8_t zero[8] = {};
};
static_assert(sizeof(SocketAddressV4) == 16, "the system's IPv4 socket address is 16 bytes");

uint16_t HostToNetwork16(uint16_t v);
uint32_t HostToNetwork32(uint32_t v);
uint16_t NetworkToHost16(uint16_t v);
uint32_t NetworkToHost32(uint32_t v);

// A non-blocking IPv4 datagram socket that also collects the ICMP errors of its sends, its
// receive buffer 1 MiB where the system allows; kInvalidSocket when the system refuses one.
int UdpCreate();
// Binds to the address (network order fields); false when the system refuses.
bool UdpBind(int handle, const SocketAddressV4& address);
void UdpClose(int handle);
// The address the socket is bound to (the port the system chose for port 0).
bool UdpGetBoundAddress(int handle, SocketAddressV4* address);

enum class UdpReceiveOutcome {
    Datagram,      // a datagram was taken (its length may be 0)
    NothingWaiting,
    Refused,       // the port at the out address refused an earlier datagram
    Fault,         // the socket itself is unusable
};

// Takes one datagram into the buffer. Network errors reported back for earlier sends
// (unreachable host or network, too long) are read off and passed over; only a refused port
// is reported, with the address it names.
UdpReceiveOutcome UdpReceive(int handle, void* buffer, uint32_t size, SocketAddressV4* from, uint32_t* length);

// Sends one datagram: the byte count, or -1 when the socket failed. A full send buffer and
// the network's refusals (port refused, host or network unreachable) count as sent, as a
// datagram lost on the way would.
int32_t UdpSendTo(int handle, const void* data, uint32_t length, const SocketAddressV4& to);

// The first IPv4 address of the machine's interfaces that is not a loopback address, in
// host order; 0 when there is none.
uint32_t GetFirstNonLoopbackIPv4();

} // namespace ZUN
