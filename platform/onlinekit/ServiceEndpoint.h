// Where a game finds its online service: a host (a DNS name or a dotted IPv4 address) and a
// port, from QEL_ONLINE_SERVICE ("127.0.0.1:29100" when unset), and the certificate
// authority that vouches for the service (QEL_ONLINE_SERVICE_CA, a PEM file). With an
// authority the connection is TLS and the service's certificate must name the host as
// written; without one it is plain TCP, and only to this machine's loopback addresses, so
// that a password never crosses a network in clear. A name is resolved at each login.
#pragma once
#include <cstdint>
#include <string>

namespace OnlineKit {

constexpr uint16_t kDefaultServicePort = 29100;
constexpr size_t kMostHostNameLength = 253;

struct ServiceEndpoint {
    std::string host = "127.0.0.1";
    uint16_t port = kDefaultServicePort;
    std::string authorityFile; // empty: plain TCP, loopback only
    bool IsEncrypted() const { return !authorityFile.empty(); }
    std::string Text() const { return host + ":" + std::to_string(port); }
};

// A strict dotted IPv4 address ("a.b.c.d", each 0 to 255) in host order.
bool ReadDottedAddress(const std::string& text, uint32_t& address);
// "HOST:PORT", HOST a dotted address or a DNS name (labels of letters, digits and '-', at
// most 253 characters), PORT 1 to 65535. Without an authority a dotted address must be a
// loopback one (127.0.0.0/8); a name is checked once resolved.
bool ReadServiceEndpoint(const std::string& text, const std::string& authorityFile, ServiceEndpoint& out,
                         std::string& error);
// The endpoint QEL_ONLINE_SERVICE and QEL_ONLINE_SERVICE_CA name, or the default.
bool ServiceEndpointFromEnvironment(ServiceEndpoint& out, std::string& error);
// The host's IPv4 address (host order) now, its first one for a name; false with why.
bool ResolveServiceHost(const std::string& host, uint32_t& address, std::string& error);

} // namespace OnlineKit
