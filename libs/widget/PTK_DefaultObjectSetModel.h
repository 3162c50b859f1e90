// A list whose rows each carry a text and a picture, filled row by row by its maker (the
// driving styles with their names and images). The column is ignored.
#pragma once
#include <cstdint>
#include <map>

#include "libs/genericlib/ObjectId.h"
#include "libs/text/TextEntry.h"
#include "libs/widget/PTK_ListModel.h"

class PTK_DefaultObjectSetModel : public PTK_ListModel {
public:
    // A copy of the text under the row (overwriting); observers are not told.
    void SetRowText(int32_t row, const TextLib::TextEntry& text);
    void SetRowImage(int32_t row, const char* textureName);

    int32_t GetFirst() const override { return 0; }
    // The number of distinct rows holding a text or a picture, less one (-1 when none).
    int32_t GetLast() const override { return int32_t(m_uiRowCount) - 1; }
    int32_t HasTextColumns() const override { return 1; }
    // Without a text for the row the output becomes the empty text and the answer false.
    bool GetTextAt(int32_t row, uint32_t column, TextLib::TextEntry* out) override;
    bool GetImage(int32_t row, uint32_t column, ZUN::CObjectId* out) override;

private:
    std::map<int32_t, TextLib::TextEntry> m_aTexts;
    // The texture ids of the names given, made once.
    std::map<int32_t, ZUN::CObjectId> m_aImages;
    // Distinct rows holding a text or a picture, kept as they are added.
    uint32_t m_uiRowCount = 0;
};
