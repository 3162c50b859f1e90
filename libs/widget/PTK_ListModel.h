// What a table row or an object set reads its cells from: the text of a cell of an item.
#pragma once
#include <cstdint>

namespace TextLib {
class TextEntry;
}

class PTK_ListModel {
public:
    virtual ~PTK_ListModel() = default;
    // True with the text written when the cell (item, column) has one.
    virtual bool GetText(int32_t item, uint32_t column, TextLib::TextEntry* out) = 0;
};
