// What a caller hands the match maker to create or find a match: the create format, the
// query format with its attribute table, the session reference, the match key made from a
// text, and the default host order and value comparison of a search.
#pragma once
#include <cstdint>
#include <string>

#include "libs/network/base/NetAttribute.h"

namespace NET {

class CGS_NetHost;

// A fixed table of named values: reported with a created match, or compared by a search.
class NetAttributeContainer {
public:
    static constexpr int32_t kCapacity = 64;
    static constexpr size_t kNameLength = 32;
    struct Entry {
        char m_szName[kNameLength + 1] = {};
        NetAttribute m_oValue;
    };

    // False when the table is full (also reported through the assertion hook) or the name
    // is null; a name is cut at 32 characters.
    bool Add(const char* name, const NetAttribute& value);
    void Clear() { m_iCount = 0; }
    int32_t GetCount() const { return m_iCount; }
    const Entry* begin() const { return m_aEntries; }
    const Entry* end() const { return m_aEntries + m_iCount; }

private:
    Entry m_aEntries[kCapacity];
    int32_t m_iCount = 0;
};

class CGS_NetSessionCreateFormat : public NetAttributeContainer {
public:
    int32_t m_iSessionKind = 2;
    int32_t m_iMatchTypeIndex = -1;
    uint8_t m_uiJoinInProgress = 0;
    uint8_t m_uiOptionA = 1;
    uint8_t m_uiOptionB = 0;
    uint8_t m_uiHostPrivateSlot = 0;
    int32_t m_iMaxPlayers = 0;
    int32_t m_iPrivateSlots = 0;
    uint8_t m_uiUseStats = 0;
};

class CGS_NetSessionQueryFormat : public NetAttributeContainer {
public:
    using Comparison = bool (*)(const NetAttribute& query, const NetAttribute& host);

    void ClearTarget()
    {
        m_uiHostUid = 0;
        m_uiSessionId = 0;
        m_sServerFilter.clear();
    }

    int32_t m_iSessionKind = 2;
    int32_t m_iMatchTypeIndex = -1;
    int32_t m_iReserved = -1;
    int32_t m_iMaxPlayers = 0;
    uint8_t m_uiReservedByte = 0;
    uint8_t m_uiMatchTypeTest = 0; // 0 equal, 1 different, other values no test
    Comparison m_pComparison;
    uint64_t m_uiHostUid = 0;
    uint64_t m_uiSessionId = 0;
    std::string m_sServerFilter;

    CGS_NetSessionQueryFormat();
};

struct SessionReference {
    uint64_t m_uiHostUid = 0;
    uint64_t m_uiSessionId = 0;
    uint64_t m_uiMatchKey = 0;
    void Clear() { *this = SessionReference{}; }
};

// The host value's equality with the query's.
bool AttributeEquals(const NetAttribute& query, const NetAttribute& host);
// More free slots first.
bool DefaultHostOrder(const CGS_NetHost* a, const CGS_NetHost* b);
// The engine's 64-bit name hash over the seed 64 (four bytes, little-endian), then the
// UTF-16 text with its terminator: the same text gives the same key on every machine.
uint64_t MakeMatchKey(const std::u16string& text);

} // namespace NET
