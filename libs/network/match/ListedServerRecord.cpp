// A listed match's keys and addresses.
#include "libs/network/match/ListedServerRecord.h"

#include <cstdlib>

namespace NET {

namespace {

uint32_t ParseIpv4(const std::string& text)
{
    uint32_t ip = 0;
    int parts = 0;
    const char* p = text.c_str();
    while (parts < 4) {
        char* end = nullptr;
        const unsigned long v = std::strtoul(p, &end, 10);
        if (end == p || v > 255) return 0;
        ip = ip << 8 | uint32_t(v);
        ++parts;
        if (parts < 4) {
            if (*end != '.') return 0;
            p = end + 1;
        } else if (*end) {
            return 0;
        }
    }
    return ip;
}

} // namespace

ListedServerRecord::ListedServerRecord(const OnlineKit::ListedServer& server,
                                       const std::map<std::string, int32_t>& keyNames)
    : m_uiPublicIp(ParseIpv4(server.publicAddress)), m_uiPublicPort(server.publicPort),
      m_uiPrivateIp(ParseIpv4(server.privateAddress)), m_uiPrivatePort(server.privatePort),
      m_bHasPrivate(server.hasPrivate)
{
    // A key whose id has no name in the map is dropped; two names with one id both get its value.
    for (const auto& [id, value] : server.keys)
        for (const auto& [name, nameId] : keyNames)
            if (uint32_t(nameId) == id) m_aValues[name] = value;
    m_aValues[kOwnerProfileKey] = std::to_string(server.ownerProfileId);
}

int32_t ListedServerRecord::GetIntValue(const char* key, int32_t defaultValue) const
{
    // A null key is looked up as the empty name, since a std::string can't be built from null.
    const auto it = m_aValues.find(key ? key : "");
    if (it == m_aValues.end()) return defaultValue;
    // The default covers only an absent key: a present value with no leading number reads as 0.
    return int32_t(std::strtol(it->second.c_str(), nullptr, 10));
}

const char* ListedServerRecord::GetStringValue(const char* key, const char* defaultValue) const
{
    const auto it = m_aValues.find(key ? key : "");
    return it == m_aValues.end() ? defaultValue : it->second.c_str();
}

} // namespace NET
