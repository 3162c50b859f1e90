// What answers the text of a cell (item, column) of a list.
#pragma once
#include <cstdint>

namespace TextLib {
class TextEntry;
}

class TextProvider {
public:
    virtual ~TextProvider() = default;
    // True with the text written when the cell has one; asks GetTextAt unless a kind
    // answers itself.
    virtual bool GetText(int32_t item, uint32_t column, TextLib::TextEntry* out) { return GetTextAt(item, column, out); }
    // The kind's own look-up: no text by default.
    virtual bool GetTextAt(int32_t item, uint32_t column, TextLib::TextEntry* out) { return false; }
};
