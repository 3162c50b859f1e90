#include "platform/onlineservice/LoopbackPeers.h"

#include <arpa/inet.h>

#include <cstdio>
#include <fstream>
#include <iterator>

namespace OnlineService {

namespace {

// Reads a hexadecimal number of at most `digits` digits from `at` (any other character ends
// it); false for none or too many.
bool Hex(std::string_view text, size_t& at, size_t digits, uint32_t& value)
{
    value = 0;
    size_t n = 0;
    while (at < text.size()) {
        const char c = text[at];
        uint32_t d;
        if (c >= '0' && c <= '9') d = uint32_t(c - '0');
        else if (c >= 'A' && c <= 'F') d = uint32_t(c - 'A' + 10);
        else if (c >= 'a' && c <= 'f') d = uint32_t(c - 'a' + 10);
        else break;
        if (++n > digits) return false;
        value = value << 4 | d;
        ++at;
    }
    return n > 0;
}

void Blanks(std::string_view text, size_t& at)
{
    while (at < text.size() && (text[at] == ' ' || text[at] == '\t')) ++at;
}

// The next field of blanks-separated text, or empty.
std::string_view Field(std::string_view text, size_t& at)
{
    Blanks(text, at);
    const size_t from = at;
    while (at < text.size() && text[at] != ' ' && text[at] != '\t') ++at;
    return text.substr(from, at - from);
}

// "AABBCCDD:PPPP": the address as the system prints it (its bytes in memory order, read as
// a number of this machine) and the port in host order.
bool ParseEndpoint(std::string_view field, LoopbackPeers::Endpoint& e)
{
    size_t at = 0;
    uint32_t address = 0, port = 0;
    if (!Hex(field, at, 8, address) || at != 8 || at >= field.size() || field[at] != ':') return false;
    ++at;
    if (!Hex(field, at, 4, port) || at != field.size()) return false;
    e.address = ntohl(address);
    e.port = uint16_t(port);
    return true;
}

bool ParseDecimal(std::string_view field, uint32_t& value)
{
    if (field.empty() || field.size() > 10) return false;
    uint64_t v = 0;
    for (char c : field) {
        if (c < '0' || c > '9') return false;
        v = v * 10 + uint64_t(c - '0');
    }
    if (v > 0xFFFFFFFFull) return false;
    value = uint32_t(v);
    return true;
}

} // namespace

bool LoopbackPeers::FindOwner(std::string_view table, Endpoint peer, Endpoint local, uint32_t& uid)
{
    size_t lineStart = table.find('\n'); // the heading
    while (lineStart != std::string_view::npos && lineStart < table.size()) {
        ++lineStart;
        size_t lineEnd = table.find('\n', lineStart);
        if (lineEnd == std::string_view::npos) lineEnd = table.size();
        const std::string_view line = table.substr(lineStart, lineEnd - lineStart);
        lineStart = lineEnd;
        size_t at = 0;
        const std::string_view slot = Field(line, at);
        if (slot.empty() || slot.back() != ':') continue;
        Endpoint own, other;
        if (!ParseEndpoint(Field(line, at), own) || !ParseEndpoint(Field(line, at), other)) continue;
        if (own.address != peer.address || own.port != peer.port || other.address != local.address ||
            other.port != local.port)
            continue;
        // State, queues, timer, retransmits, then the user.
        for (int skip = 0; skip < 4; ++skip) Field(line, at);
        uint32_t owner = 0;
        if (!ParseDecimal(Field(line, at), owner)) continue;
        uid = owner;
        return true;
    }
    return false;
}

std::string LoopbackPeers::ReadTable()
{
    std::ifstream in("/proc/net/tcp", std::ios::binary);
    if (!in) return {};
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace OnlineService
