// A numeric option list: its rows are the numbers first, first + step, ... up to last, and
// a row's text is the number itself (volumes, levels, counts).
#pragma once
#include <cstdint>

#include "libs/widget/PTK_ListModel.h"

class PTK_DefaultListModel : public PTK_ListModel {
public:
    PTK_DefaultListModel() = default;
    PTK_DefaultListModel(int32_t first, int32_t last, int32_t step);

    // Refused (false, nothing changed) for a step below 1 or last below first.
    bool SetRange(int32_t first, int32_t last, int32_t step);
    int32_t GetStep() const { return m_iStep; }

    int32_t GetFirst() const override { return m_iFirst; }
    // The last number the steps reach from the first.
    int32_t GetLast() const override { return m_iFirst + (m_iLast - m_iFirst) / m_iStep * m_iStep; }
    // One step on, but i itself where the step would leave the range.
    int32_t Next(int32_t i) const override;
    int32_t Previous(int32_t i) const override;
    int32_t HasTextColumns() const override { return 1; }
    // Column 0: the row number as decimal text.
    bool GetTextAt(int32_t row, uint32_t column, TextLib::TextEntry* out) override;

private:
    int32_t m_iFirst = 0;
    int32_t m_iLast = 100;
    int32_t m_iStep = 1;
};
