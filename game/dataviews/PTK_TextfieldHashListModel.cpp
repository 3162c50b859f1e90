/*
 * Keeps rows in a plain vector and finds them by scanning, so order of insertion is the order of
 * stepping and keys need no sorting. Lookups try the argument as a key first and as a row position
 * second.
 */
#include "game/dataviews/PTK_TextfieldHashListModel.h"

void PTK_TextfieldHashListModel::AddRow(const TextLib::TextEntry& text, int32_t key)
{
    m_aRows.push_back(Row{key, text});
}

void PTK_TextfieldHashListModel::ResizeRows(size_t count)
{
    if (count > m_aRows.size()) m_aRows.reserve(count);
    m_aRows.resize(count);
}

int32_t PTK_TextfieldHashListModel::FindRow(int32_t key) const
{
    int32_t found = -1;
    for (size_t i = 0; i < m_aRows.size(); ++i)
        if (m_aRows[i].key == key) found = int32_t(i);
    return found;
}

int32_t PTK_TextfieldHashListModel::GetFirst() const
{
    return m_aRows.empty() ? -1 : m_aRows.front().key;
}

int32_t PTK_TextfieldHashListModel::GetLast() const
{
    return m_aRows.empty() ? -1 : m_aRows.back().key;
}

int32_t PTK_TextfieldHashListModel::ResolvePosition(int32_t key) const
{
    // A key match beats a position: with keys 40, 10, 1, the argument 1 gives position 2, while 0
    // matches no key and gives position 0.
    const int32_t found = FindRow(key);
    if (found >= 0) return found;
    return key >= 0 && size_t(key) < m_aRows.size() ? key : -1;
}

int32_t PTK_TextfieldHashListModel::Next(int32_t key) const
{
    const int32_t p = ResolvePosition(key);
    if (p < 0) return key;
    const size_t next = size_t(p) + 1 == m_aRows.size() ? 0 : size_t(p) + 1;
    return m_aRows[next].key;
}

int32_t PTK_TextfieldHashListModel::Previous(int32_t key) const
{
    const int32_t p = ResolvePosition(key);
    if (p < 0) return key;
    // A resolved position means there is at least one row, so size minus one cannot underflow.
    // With three rows, position 0 steps back to 2.
    const size_t previous = p == 0 ? m_aRows.size() - 1 : size_t(p) - 1;
    return m_aRows[previous].key;
}

bool PTK_TextfieldHashListModel::GetTextAt(int32_t key, uint32_t column, TextLib::TextEntry* out)
{
    int32_t p = FindRow(key);
    if (p < 0) {
        // The key as a position only between the first and last key, and inside the rows.
        if (m_aRows.empty() || key < GetFirst() || key > GetLast()) return false;
        p = ResolvePosition(key);
        if (p < 0) return false;
    }
    if (column != 0 || !out) return false;
    *out = m_aRows[size_t(p)].text;
    return true;
}
