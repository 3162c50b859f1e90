// Attribute table, formats, default comparisons and the match key.
#include "libs/network/match/NetSessionFormats.h"

#include <cstring>

#include "libs/network/match/GS_NetHost.h"
#include "platform/engine/Hash.h"
#include "platform/engine/Log.h"

namespace NET {

bool NetAttributeContainer::Add(const char* name, const NetAttribute& value)
{
    if (!name) return false;
    if (m_iCount >= kCapacity) {
        // A session description never carries more than 64 values: the caller is told, and
        // the entries already there stay as they were.
        ZUN_CHECK(false, "NetAttributeContainer::Add", "the attribute table is full");
        return false;
    }
    Entry& e = m_aEntries[m_iCount++];
    std::strncpy(e.m_szName, name, kNameLength);
    e.m_szName[kNameLength] = 0;
    e.m_oValue = value;
    return true;
}

CGS_NetSessionQueryFormat::CGS_NetSessionQueryFormat() : m_pComparison(&AttributeEquals) {}

bool AttributeEquals(const NetAttribute& query, const NetAttribute& host) { return host == query; }

bool DefaultHostOrder(const CGS_NetHost* a, const CGS_NetHost* b)
{
    return a->GetMaxPlayers() - a->GetNumPlayers() > b->GetMaxPlayers() - b->GetNumPlayers();
}

uint64_t MakeMatchKey(const std::u16string& text)
{
    const char seed[4] = {64, 0, 0, 0};
    uint64_t h = ZUN::Hash64(seed, sizeof seed);
    for (size_t i = 0; i <= text.size(); ++i) {
        const char16_t c = i < text.size() ? text[i] : u'\0';
        const char bytes[2] = {char(uint8_t(c)), char(uint8_t(c >> 8))};
        h = ZUN::Hash64Append(h, std::string_view(bytes, 2));
    }
    return h;
}

} // namespace NET
