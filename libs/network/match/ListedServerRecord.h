// A match the master server listed, as the session search and the join read it: its
// reported keys by name and the addresses it can be reached at.
#pragma once
#include <cstdint>
#include <map>
#include <string>

#include "libs/network/match/IServerRecord.h"
#include "platform/onlinekit/KitReply.h"

namespace NET {

class ListedServerRecord : public IServerRecord {
public:
    // The hosting account's profile id as the service gave it, beside the reported keys under
    // this name (which no reported key can take): an invitation matches on it.
    static constexpr const char* kOwnerProfileKey = "ownerprofile";

    // `keyNames` maps reported key names to their ids.
    ListedServerRecord(const OnlineKit::ListedServer& server, const std::map<std::string, int32_t>& keyNames);

    int32_t GetIntValue(const char* key, int32_t defaultValue) const override;
    const char* GetStringValue(const char* key, const char* defaultValue) const override;
    bool HasKey(const char* key) const { return m_aValues.count(key) != 0; }

    // IPv4 addresses in host order; 0 when the text is not one.
    uint32_t GetPublicIp() const { return m_uiPublicIp; }
    uint16_t GetPublicPort() const { return m_uiPublicPort; }
    uint32_t GetPrivateIp() const { return m_uiPrivateIp; }
    uint16_t GetPrivatePort() const { return m_uiPrivatePort; }
    bool HasPrivateAddress() const { return m_bHasPrivate; }

private:
    std::map<std::string, std::string> m_aValues;
    uint32_t m_uiPublicIp = 0;
    uint16_t m_uiPublicPort = 0;
    uint32_t m_uiPrivateIp = 0;
    uint16_t m_uiPrivatePort = 0;
    bool m_bHasPrivate = false;
};

} // namespace NET
