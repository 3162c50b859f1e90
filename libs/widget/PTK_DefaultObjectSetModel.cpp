/*
 * Keeps texts and pictures in two maps keyed by row, with a counter of the distinct rows in
 * either, from which GetLast is taken.
 */
#include "libs/widget/PTK_DefaultObjectSetModel.h"

#include "libs/genericlib/ObjectId.h"

void PTK_DefaultObjectSetModel::SetRowText(int32_t row, const TextLib::TextEntry& text)
{
    // Must come before the insertion, after which the row would be found and never counted. Rows 0
    // and 5 alone count 2, so GetLast is 1: fill rows from 0 without gaps.
    if (!m_aTexts.count(row) && !m_aImages.count(row)) ++m_uiRowCount;
    m_aTexts[row] = text;
}

void PTK_DefaultObjectSetModel::SetRowImage(int32_t row, const char* textureName)
{
    if (!m_aTexts.count(row) && !m_aImages.count(row)) ++m_uiRowCount;
    m_aImages[row] = ZUN::CObjectId(textureName ? textureName : "");
}

bool PTK_DefaultObjectSetModel::GetTextAt(int32_t row, uint32_t column, TextLib::TextEntry* out)
{
    if (!out) return false;
    const auto found = m_aTexts.find(row);
    if (found == m_aTexts.end()) {
        out->Clear();
        return false;
    }
    *out = found->second;
    return true;
}

bool PTK_DefaultObjectSetModel::GetImage(int32_t row, uint32_t column, ZUN::CObjectId* out)
{
    const auto found = m_aImages.find(row);
    if (found == m_aImages.end() || !out) return false;
    *out = found->second;
    return true;
}
