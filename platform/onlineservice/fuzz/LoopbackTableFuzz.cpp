// Fuzz entry: any bytes as the system's socket table, with a line of a known socket put
// first. The known socket is always found with its own user (no line after it is taken
// instead); in the bytes alone, a socket found has its user written in them; nothing in the
// bytes crashes or hangs the reading.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/onlineservice/LoopbackPeers.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using OnlineService::LoopbackPeers;
    if (size < 12) return 0;
    uint32_t peerAddress, uid;
    uint16_t peerPort, localPort;
    std::memcpy(&peerAddress, data, 4);
    std::memcpy(&peerPort, data + 4, 2);
    std::memcpy(&localPort, data + 6, 2);
    std::memcpy(&uid, data + 8, 4);
    const LoopbackPeers::Endpoint peer{0x7F000000u | (peerAddress & 0xFFFFFFu), peerPort};
    const LoopbackPeers::Endpoint local{0x7F000001u, localPort};
    const std::string rest(reinterpret_cast<const char*>(data + 12), size - 12);
    // The system prints an address's bytes in memory order: 127.0.0.1 is 0100007F here.
    auto printed = [](uint32_t address) {
        return ((address & 0xFFu) << 24) | ((address & 0xFF00u) << 8) | ((address >> 8) & 0xFF00u) | (address >> 24);
    };
    char line[160];
    std::snprintf(line, sizeof line, "   0: %08X:%04X %08X:%04X 01 00000000:00000000 00:00000000 00000000 %u 0 1 1 0\n",
                  printed(peer.address), peer.port, printed(local.address), local.port, uid);
    const std::string table = "  sl  local_address rem_address   st\n" + std::string(line) + rest;
    uint32_t found = ~uid;
    if (!LoopbackPeers::FindOwner(table, peer, local, found) || found != uid) __builtin_trap();
    // The bytes alone, without the known line: a socket found there has its user written
    // in them.
    if (LoopbackPeers::FindOwner("  sl\n" + rest, peer, local, found) && rest.find(std::to_string(found)) == std::string::npos)
        __builtin_trap();
    return 0;
}
