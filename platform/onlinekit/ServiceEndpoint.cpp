// Reading and resolving the online service's address.
#include "platform/onlinekit/ServiceEndpoint.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <cstdlib>

namespace OnlineKit {

namespace {

// Turns the HOST:PORT text and authority path into a ServiceEndpoint, and later its host into an
// IPv4 address. ServiceEndpointFromEnvironment fetches the settings and passes them to
// ReadServiceEndpoint, which checks the form of the text without any lookup. ResolveServiceHost
// does the lookup separately, when a connection is made. Both try ReadDottedAddress first, so a
// dotted address never reaches the name rules or the resolver.
bool IsHostName(const std::string& text)
{
    if (text.empty() || text.size() > kMostHostNameLength) return false;
    size_t label = 0;
    char previous = '.';
    for (char c : text) {
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (c == '.') {
            if (label == 0 || previous == '-') return false;
            label = 0;
        } else if (letter || c == '-') {
            if (c == '-' && label == 0) return false;
            // The count restarts at each dot, so the limit of 63 applies to one label, not to the
            // name.
            if (++label > 63) return false;
        } else {
            return false;
        }
        previous = c;
    }
    // The last label has no dot after it to trigger the checks above, so they are made here:
    // "example." and "example-" are refused.
    return label > 0 && previous != '-';
}

} // namespace

bool ReadDottedAddress(const std::string& text, uint32_t& address)
{
    in_addr parsed{};
    // A NUL inside would end the text for inet_pton and pass the rest off as part of the host.
    if (text.empty() || text.size() > 15 || text.find('\0') != std::string::npos ||
        ::inet_pton(AF_INET, text.c_str(), &parsed) != 1)
        return false;
    address = ntohl(parsed.s_addr);
    return true;
}

bool ReadServiceEndpoint(const std::string& text, const std::string& authorityFile, ServiceEndpoint& out,
                         std::string& error)
{
    const size_t colon = text.rfind(':');
    const std::string host = colon == std::string::npos ? text : text.substr(0, colon);
    uint32_t address = 0;
    const bool dotted = ReadDottedAddress(host, address);
    // A text of digits and dots that is no address is no name either.
    bool numeric = !host.empty();
    for (char c : host) numeric = numeric && ((c >= '0' && c <= '9') || c == '.');
    if (colon == std::string::npos || (!dotted && (numeric || !IsHostName(host)))) {
        error = "online service address \"" + text + "\": expected HOST:PORT (a host name or a.b.c.d)";
        return false;
    }
    const std::string portText = text.substr(colon + 1);
    unsigned long value = 0;
    // Five digits at most keep the value to 99999, so strtoul cannot overflow, and "65536" is left
    // for the range check.
    bool digits = !portText.empty() && portText.size() <= 5;
    for (char c : portText) digits = digits && c >= '0' && c <= '9';
    if (digits) value = std::strtoul(portText.c_str(), nullptr, 10);
    if (!digits || value == 0 || value > 65535) {
        error = "online service address \"" + text + "\": port must be 1 to 65535";
        return false;
    }
    if (dotted && authorityFile.empty() && (address >> 24) != 127) {
        error = "online service address \"" + text +
                "\": off this machine's loopback addresses only with TLS (QEL_ONLINE_SERVICE_CA naming the "
                "service's certificate authority)";
        return false;
    }
    // Written only after every check has passed, so a refused text leaves out as it was.
    out.host = host;
    out.port = uint16_t(value);
    out.authorityFile = authorityFile;
    return true;
}

bool ServiceEndpointFromEnvironment(ServiceEndpoint& out, std::string& error)
{
    const char* text = std::getenv("QEL_ONLINE_SERVICE");
    const char* authority = std::getenv("QEL_ONLINE_SERVICE_CA");
    const std::string authorityFile = authority ? authority : "";
    if (!text || !*text) {
        out = ServiceEndpoint();
        // The default host and port still take the authority, so setting only
        // QEL_ONLINE_SERVICE_CA gives TLS to the default address.
        out.authorityFile = authorityFile;
        return true;
    }
    return ReadServiceEndpoint(text, authorityFile, out, error);
}

bool ResolveServiceHost(const std::string& host, uint32_t& address, std::string& error)
{
    if (ReadDottedAddress(host, address)) return true;
    addrinfo hints{};
    // Asking for IPv4 alone is what makes the cast to sockaddr_in below valid.
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    const int result = ::getaddrinfo(host.c_str(), nullptr, &hints, &found);
    if (result != 0 || !found) {
        error = "online service host \"" + host + "\": " + (result != 0 ? ::gai_strerror(result) : "no address");
        return false;
    }
    address = ntohl(reinterpret_cast<const sockaddr_in*>(found->ai_addr)->sin_addr.s_addr);
    ::freeaddrinfo(found);
    return true;
}

} // namespace OnlineKit
