// Who holds the other end of a connection made over loopback: the user that owns the peer's
// socket, read from the system's table of IPv4 TCP sockets. Every loopback address is this
// machine, so one user's connections from 127.0.0.1, 127.0.0.2 and so on are one client's,
// whose shares of the service they take together.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace OnlineService {

class LoopbackPeers {
public:
    // An address and port in host order.
    struct Endpoint {
        uint32_t address = 0;
        uint16_t port = 0;
    };
    static bool IsLoopback(uint32_t address) { return (address >> 24) == 127u; }
    // The owner of the socket whose own end is `peer` and whose other end is `local`, from a
    // table in the system's form (a heading line, then one line per socket: slot, own
    // address:port, other address:port in hexadecimal as the system prints them, state,
    // queues, timers, retransmits, user id, ...). False when no line holds that socket; a
    // line that is not in that form is passed over.
    static bool FindOwner(std::string_view table, Endpoint peer, Endpoint local, uint32_t& uid);
    // The system's table as it stands now (empty when it cannot be read).
    static std::string ReadTable();
};

} // namespace OnlineService
