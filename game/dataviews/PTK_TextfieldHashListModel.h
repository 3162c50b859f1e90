// A list of texts keyed by 32-bit values (folded database ids), in the order added; keys
// need not be unique. Stepping wraps around at both ends (rallies, car classes, the
// statistics pages of the option lists).
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "libs/text/TextEntry.h"
#include "libs/widget/PTK_ListModel.h"

class PTK_TextfieldHashListModel : public PTK_ListModel {
public:
    struct Row {
        int32_t key = 0;
        TextLib::TextEntry text;
    };

    void AddRow(const TextLib::TextEntry& text, int32_t key);
    // Destroys every row; the storage keeps its capacity.
    void Clear() { m_aRows.clear(); }
    // Shrinking drops the tail rows; growing adds rows of key 0 and an empty text.
    void ResizeRows(size_t count);
    // The position of the last row of that key; -1 when none.
    int32_t FindRow(int32_t key) const;
    size_t GetRowCount() const { return m_aRows.size(); }
    const Row& GetRow(size_t position) const { return m_aRows[position]; }

    // True when a row has that key.
    bool IsValidIndex(int32_t key) const override { return FindRow(key) >= 0; }
    // The first and last row's key; -1 when empty.
    int32_t GetFirst() const override;
    int32_t GetLast() const override;
    // The key of the row after (before) the key's row, wrapping around. An absent key is
    // taken as a row position; a position outside the rows answers the key unchanged.
    int32_t Next(int32_t key) const override;
    int32_t Previous(int32_t key) const override;
    int32_t HasTextColumns() const override { return 1; }
    // Column 0 of the key's row, or of the row at the key taken as a position between the
    // first and last key; false otherwise.
    bool GetTextAt(int32_t key, uint32_t column, TextLib::TextEntry* out) override;

private:
    // The row of the key, else the key itself as a position; -1 outside the rows.
    int32_t ResolvePosition(int32_t key) const;

    std::vector<Row> m_aRows;
};
