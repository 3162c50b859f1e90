// Competition statistics tables: fixed texts and field look-ups.
#include "libs/network/statistics/AtlasTable.h"

#include <cstring>

namespace NET {

// With a capacity of 32, a 40-character text keeps its first 31 characters. The whole rest is
// zeroed, which terminates the text and wipes a longer earlier one.
void CopyAtlasText(char* out, uint32_t capacity, const char* text)
{
    // Without this return, capacity - 1 would wrap around to a huge length.
    if (capacity == 0) return;
    size_t length = text ? std::strlen(text) : 0;
    if (length >= capacity) length = capacity - 1;
    if (length) std::memcpy(out, text, length);
    std::memset(out + length, 0, capacity - length);
}

void AtlasTable::SetName(const char* name) { CopyAtlasText(m_szName, kTextLength, name); }
void AtlasTable::SetAlias(const char* alias) { CopyAtlasText(m_szAlias, kTextLength, alias); }
void AtlasTable::SetCategory(const char* category) { CopyAtlasText(m_szCategory, kTextLength, category); }

// The reference points into the table, and a later AddStat may invalidate it by growing the list.
const AtlasKey& AtlasTable::FindStatByName(const char* name) const
{
    if (name) {
        for (const AtlasKey& stat : m_aStats)
            if (std::strcmp(stat.m_szName, name) == 0) return stat;
    }
    return m_oDefaultStat;
}

const AtlasKey& AtlasTable::FindStatById(int32_t id) const
{
    for (const AtlasKey& stat : m_aStats)
        if (stat.m_iId == id) return stat;
    return m_oDefaultStat;
}

} // namespace NET
