// Fuzz entry: any bytes as the online service's configured address (QEL_ONLINE_SERVICE),
// the first byte's low bit saying whether an authority is configured (TLS). An accepted
// address has a port of 1 to 65535 and a host of at most 253 characters, a dotted one on
// loopback unless TLS; written back as HOST:PORT it reads as the same endpoint. The same text
// as the stand-in platform's friends list (QEL_PLATFORM_FRIENDS): an id found for a name is
// in range and the list holds that entry.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/engine/InvitationSource.h"
#include "platform/onlinekit/ServiceEndpoint.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace OnlineKit;
    if (size == 0) return 0;
    const std::string authority = (data[0] & 1) ? "ca.pem" : "";
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    {
        int32_t id = -1;
        std::string why;
        const std::string name = "host";
        if (ZUN::InvitationSource::ReadFriendProfileId(text, name, id, why)) {
            if (id < 0) __builtin_trap();
            if (id > 0 && ("," + text + ",").find("," + name + "=") == std::string::npos) __builtin_trap();
        } else if (why.empty() || id != 0) {
            __builtin_trap();
        }
    }
    ServiceEndpoint endpoint;
    std::string error;
    if (!ReadServiceEndpoint(text, authority, endpoint, error)) {
        if (error.empty()) __builtin_trap();
        return 0;
    }
    if (endpoint.port == 0 || endpoint.host.empty() || endpoint.host.size() > kMostHostNameLength) __builtin_trap();
    if (endpoint.IsEncrypted() != !authority.empty()) __builtin_trap();
    uint32_t address = 0;
    if (ReadDottedAddress(endpoint.host, address) && authority.empty() && (address >> 24) != 127) __builtin_trap();
    for (char c : endpoint.host)
        if (c == ':' || c == ' ' || c == '\0' || c == '/') __builtin_trap();
    ServiceEndpoint again;
    if (!ReadServiceEndpoint(endpoint.Text(), authority, again, error) || again.host != endpoint.host ||
        again.port != endpoint.port)
        __builtin_trap();
    return 0;
}
