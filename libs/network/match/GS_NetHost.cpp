/*
 * Answers questions about a found match by looking up keys in its server record on each call; only
 * a non-empty host name is kept after the first conversion. Counts and flags go through
 * GetIntValue, 64-bit ids through GetUInt64Value and ParseHex. Without a record, numbers read as 0
 * and texts as empty.
 */
#include "libs/network/match/GS_NetHost.h"

#include <cstring>
#include <string>

#include "platform/engine/String.h"

namespace NET {

CGS_NetHost::CGS_NetHost(const IServerRecord* server) : m_pServer(server) {}

int32_t CGS_NetHost::GetIntValue(const char* key) const { return m_pServer ? m_pServer->GetIntValue(key, 0) : 0; }
int32_t CGS_NetHost::GetIntValue2(const char* key) const { return GetIntValue(key); }
int32_t CGS_NetHost::GetMaxPlayers() const { return GetIntValue("maxplayers"); }
int32_t CGS_NetHost::GetNumPlayers() const { return GetIntValue("numplayers"); }
int32_t CGS_NetHost::GetPlayerCount() const { return GetNumPlayers(); }
// The subtraction is done in 64 bits so extreme values cannot overflow it. The result may be
// negative: 4 places with 6 players give -2.
int32_t CGS_NetHost::GetFreeSlots() const { return int32_t(int64_t(GetMaxPlayers()) - GetNumPlayers()); }
int32_t CGS_NetHost::GetGameType() const { return GetIntValue("gametype"); }

void CGS_NetHost::GetAttribute(NetAttribute& out, const char* key) const
{
    const char* text = m_pServer ? m_pServer->GetStringValue(key, "") : "";
    out.SetText(text ? text : "", true);
}

bool CGS_NetHost::IsOpenPlaying() const
{
    const char* mode = m_pServer ? m_pServer->GetStringValue("gamemode", "") : "";
    return mode && std::strcmp(mode, "openplaying") == 0;
}

uint64_t CGS_NetHost::ParseHex(const char* text)
{
    if (!text) return 0;
    while (*text == ' ' || *text == '\t' || *text == '\n' || *text == '\r' || *text == '\f' || *text == '\v') ++text;
    if (text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        const char c = text[2];
        // The prefix is skipped only when a hex digit follows; "0xg" therefore reads as its
        // leading 0.
        if ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F')) text += 2;
    }
    uint64_t value = 0;
    bool overflow = false;
    for (;; ++text) {
        const char c = *text;
        uint32_t digit;
        if (c >= '0' && c <= '9')
            digit = uint32_t(c - '0');
        else if (c >= 'a' && c <= 'f')
            digit = uint32_t(c - 'a' + 10);
        else if (c >= 'A' && c <= 'F')
            digit = uint32_t(c - 'A' + 10);
        else
            break;
        // A set top digit would be lost by the next shift. Sixteen significant digits fit and a
        // seventeenth overflows, while leading zeros do not count.
        if (value >> 60) overflow = true;
        value = (value << 4) | digit;
    }
    return overflow ? ~uint64_t(0) : value;
}

uint64_t CGS_NetHost::GetUInt64Value(const char* key) const
{
    return ParseHex(m_pServer ? m_pServer->GetStringValue(key, "0") : "0");
}

uint64_t CGS_NetHost::GetHostUid() const { return GetUInt64Value("hostuid"); }
uint64_t CGS_NetHost::GetSessionId() const { return GetUInt64Value("sessionid"); }
bool CGS_NetHost::IsJoinInProgressAllowed() const { return GetIntValue("joinprog") != 0; }
bool CGS_NetHost::UsesStats() const { return GetIntValue("usestats") != 0; }

const char16_t* CGS_NetHost::GetHostName(uint32_t& length)
{
    if (m_szHostName[0]) return m_szHostName;
    const char* name = m_pServer ? m_pServer->GetStringValue("hostname", nullptr) : nullptr;
    if (!name) {
        length = 0;
        return m_szHostName;
    }
    length = uint32_t(std::strlen(name));
    const std::u16string wide = ZUN::Utf8ToUtf16(name);
    uint32_t n = 0;
    // Stops at 255 units, leaving room for the terminator.
    for (; n + 1 < kHostNameLength && n < wide.size(); ++n) m_szHostName[n] = wide[n];
    // When text remains and the last unit kept is the first half of a surrogate pair, that half is
    // given up; the zero fill below then overwrites it.
    if (n + 1 == kHostNameLength && n < wide.size() && m_szHostName[n - 1] >= 0xD800 && m_szHostName[n - 1] < 0xDC00) --n;
    for (uint32_t i = n; i < kHostNameLength; ++i) m_szHostName[i] = 0;
    return m_szHostName;
}

} // namespace NET
