/*
 * Keeps texts in a map sorted by byte key and steps through it as a list, so rows may have gaps:
 * with keys 2, 5 and 9, the row after 5 is 9.
 */
#include "libs/widget/PTK_TextfieldMapListModel.h"

#include <iterator>

#include "platform/engine/Log.h"

bool PTK_TextfieldMapListModel::SetTexts(const Entry* entries, size_t count)
{
    // All keys are checked before the clear below, so a refusal still finds the old texts in
    // place.
    for (size_t i = 0; i < count; ++i) {
        if (!IsMapKey(entries[i].key)) {
            ZUN::AssertFailed("PTK_TextfieldMapListModel::SetTexts", "a text key lies outside 0 to 255");
            return false;
        }
    }
    m_aTexts.clear();
    for (size_t i = 0; i < count; ++i) m_aTexts[uint8_t(entries[i].key)] = entries[i].text;
    return true;
}

int32_t PTK_TextfieldMapListModel::GetFirst() const
{
    return m_aTexts.empty() ? -1 : m_aTexts.begin()->first;
}

int32_t PTK_TextfieldMapListModel::GetLast() const
{
    return m_aTexts.empty() ? -1 : m_aTexts.rbegin()->first;
}

int32_t PTK_TextfieldMapListModel::Next(int32_t i) const
{
    if (!IsMapKey(i)) return i;
    auto found = m_aTexts.find(uint8_t(i));
    if (found == m_aTexts.end() || ++found == m_aTexts.end()) return i;
    return found->first;
}

int32_t PTK_TextfieldMapListModel::Previous(int32_t i) const
{
    if (!IsMapKey(i)) return i;
    const auto found = m_aTexts.find(uint8_t(i));
    if (found == m_aTexts.end() || found == m_aTexts.begin()) return i;
    return std::prev(found)->first;
}

bool PTK_TextfieldMapListModel::GetTextAt(int32_t row, uint32_t column, TextLib::TextEntry* out)
{
    // The range test comes before the cast to a byte, which would otherwise fold row 256 onto key
    // 0.
    if (m_aTexts.empty() || row < GetFirst() || row > GetLast() || column != 0 || !out) return false;
    *out = m_aTexts[uint8_t(row)];
    return true;
}
