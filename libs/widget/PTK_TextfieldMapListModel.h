// A list of texts keyed by a byte, kept in ascending key order whatever the order of
// filling; the keys are the rows (the fixed option lists: "OnOff", "Options_SpeedUnit").
#pragma once
#include <cstddef>
#include <cstdint>
#include <map>

#include "libs/text/TextEntry.h"
#include "libs/widget/PTK_MapListModel.h"

class PTK_TextfieldMapListModel : public PTK_MapListModel {
public:
    struct Entry {
        int32_t key = 0;
        TextLib::TextEntry text;
    };

    // Replaces the texts by copies of the entries; a key given twice keeps the later text.
    // Refused whole (false, reported, the texts unchanged) when a key lies outside 0 to 255.
    bool SetTexts(const Entry* entries, size_t count);

    // The smallest and largest key; -1 when empty.
    int32_t GetFirst() const override;
    int32_t GetLast() const override;
    // The following key; i itself at the largest key or when i is no key.
    int32_t Next(int32_t i) const override;
    // The preceding key; i itself at the smallest key (a switch then stays on it) or when i
    // is no key.
    int32_t Previous(int32_t i) const override;
    int32_t HasTextColumns() const override { return 1; }
    // Column 0 of a row between the first and last key; a row without a text gets an empty
    // one, kept from then on.
    bool GetTextAt(int32_t row, uint32_t column, TextLib::TextEntry* out) override;

    size_t GetTextCount() const { return m_aTexts.size(); }

private:
    std::map<uint8_t, TextLib::TextEntry> m_aTexts;
};
