// A match found through the online kit's server browser: its keys read from the kit's
// server record.
#pragma once
#include <cstdint>

#include "libs/network/match/IServerRecord.h"
#include "libs/network/match/NetHost.h"

namespace NET {

class CGS_NetHost : public INetHost {
public:
    // The name cache's size in wide characters, the terminator included.
    static constexpr uint32_t kHostNameLength = 256;

    // The record is not owned; it outlives the host.
    explicit CGS_NetHost(const IServerRecord* server);

    int32_t GetMaxPlayers() const override;
    int32_t GetFreeSlots() const override;
    int32_t GetNumPlayers() const override;
    int32_t GetPlayerCount() const override;
    void GetAttribute(NetAttribute& out, const char* key) const override;
    // Cut at 255 wide characters, never inside a surrogate pair.
    const char16_t* GetHostName(uint32_t& length) override;
    int32_t GetGameType() const override;
    bool IsOpenPlaying() const override;
    int32_t GetIntValue(const char* key) const override;
    // The key's text read as hexadecimal ("0" when absent); reading stops at the first
    // character that is not a hex digit.
    uint64_t GetUInt64Value(const char* key) const override;
    int32_t GetIntValue2(const char* key) const override;
    uint64_t GetHostUid() const override;

    uint64_t GetSessionId() const;
    bool IsJoinInProgressAllowed() const;
    bool UsesStats() const;
    const IServerRecord* GetServer() const { return m_pServer; }

    // Hexadecimal as the host keys carry it: optional spaces and "0x", then digits; a
    // value of more than 64 bits reads as all ones.
    static uint64_t ParseHex(const char* text);

private:
    char16_t m_szHostName[kHostNameLength] = {};
    const IServerRecord* m_pServer;
};

} // namespace NET
