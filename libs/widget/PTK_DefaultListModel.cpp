/*
 * Answers each step by arithmetic on the stored range, so no rows are kept.
 */
#include "libs/widget/PTK_DefaultListModel.h"

#include "libs/text/TextEntry.h"

PTK_DefaultListModel::PTK_DefaultListModel(int32_t first, int32_t last, int32_t step)
{
    // A refused range leaves the defaults, 0 to 100 by 1, in force.
    SetRange(first, last, step);
}

bool PTK_DefaultListModel::SetRange(int32_t first, int32_t last, int32_t step)
{
    if (step < 1 || last < first) return false;
    m_iFirst = first;
    m_iLast = last;
    m_iStep = step;
    return true;
}

int32_t PTK_DefaultListModel::Next(int32_t i) const
{
    // Added in 64 bits, so a step near the int32 limit cannot overflow. With 0 to 10 by 3 GetLast
    // is 9, so Next(9) finds 12 and stays on 9.
    const int64_t next = int64_t(i) + m_iStep;
    return next > GetLast() ? i : int32_t(next);
}

int32_t PTK_DefaultListModel::Previous(int32_t i) const
{
    const int64_t previous = int64_t(i) - m_iStep;
    return previous < m_iFirst ? i : int32_t(previous);
}

bool PTK_DefaultListModel::GetTextAt(int32_t row, uint32_t column, TextLib::TextEntry* out)
{
    if (column != 0 || !out) return false;
    out->SetNumber(row);
    return true;
}
