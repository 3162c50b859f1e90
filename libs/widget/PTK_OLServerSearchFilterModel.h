// The option list of an online search parameter that may be left open: the wrapped list
// with one entry in front of it, row -1, captioned "OL_SEARCH_NOT_IMPORTANT". Every other
// row is the wrapped list's own.
#pragma once
#include <cstdint>

#include "libs/widget/PTK_ListModel.h"

class PTK_OLServerSearchFilterModel : public PTK_ListModel {
public:
    static constexpr int32_t kAnyRow = -1;
    static constexpr size_t kCaptionSize = 64;

    // Takes the source (destroyed with the wrapper). A caption longer than 63 characters is
    // cut there and reported. Without a source the list holds only the open entry.
    PTK_OLServerSearchFilterModel(PTK_ListModel* source, const char* caption);
    ~PTK_OLServerSearchFilterModel() override;

    PTK_ListModel* GetSource() const { return m_pSource; }
    const char* GetCaption() const { return m_szCaption; }

    int32_t GetFirst() const override { return kAnyRow; }
    int32_t GetLast() const override;
    // From the open entry to the source's first row; else the source's step.
    int32_t Next(int32_t i) const override;
    // From the source's first row back to the open entry; else the source's step.
    int32_t Previous(int32_t i) const override;
    bool IsValidIndex(int32_t row) const override;
    int32_t HasTextColumns() const override;
    int32_t HasImageColumns() const override;
    bool GetImage(int32_t row, uint32_t column, ZUN::CObjectId* out) override;
    // Row -1 column 0: the caption's text; other rows: the source's text.
    bool GetTextAt(int32_t row, uint32_t column, TextLib::TextEntry* out) override;

private:
    PTK_ListModel* m_pSource;
    char m_szCaption[kCaptionSize] = {};
};
