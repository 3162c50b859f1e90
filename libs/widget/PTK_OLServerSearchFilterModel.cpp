/*
 * Puts one extra entry, row -1, in front of a wrapped list and passes other rows on to it
 * unchanged. The step methods join the two parts at the source's first row, while the text and
 * index methods test for row -1 before they ask the source. Each call copes with a null source.
 */
#include "libs/widget/PTK_OLServerSearchFilterModel.h"

#include <cstring>

#include "libs/text/TextEntry.h"
#include "platform/engine/Log.h"

PTK_OLServerSearchFilterModel::PTK_OLServerSearchFilterModel(PTK_ListModel* source, const char* caption)
    : m_pSource(source)
{
    if (!caption) caption = "";
    const size_t length = std::strlen(caption);
    if (length >= kCaptionSize)
        ZUN::AssertFailed("PTK_OLServerSearchFilterModel", "the caption is longer than 63 characters");
    // At most 63 bytes are copied into a zeroed buffer, so the last byte stays 0 and ends the
    // text.
    std::memcpy(m_szCaption, caption, length < kCaptionSize ? length : kCaptionSize - 1);
}

PTK_OLServerSearchFilterModel::~PTK_OLServerSearchFilterModel()
{
    if (m_pSource) m_pSource->Release();
    m_pSource = nullptr;
}

int32_t PTK_OLServerSearchFilterModel::GetLast() const
{
    // Without a source first and last are both -1, a list of one entry.
    return m_pSource ? m_pSource->GetLast() : kAnyRow;
}

int32_t PTK_OLServerSearchFilterModel::Next(int32_t i) const
{
    if (!m_pSource) return i;
    return i == kAnyRow ? m_pSource->GetFirst() : m_pSource->Next(i);
}

int32_t PTK_OLServerSearchFilterModel::Previous(int32_t i) const
{
    if (!m_pSource) return i;
    // Tested before asking the source, whose own Previous may stay on its first row and so never
    // reach the open entry.
    return i == m_pSource->GetFirst() ? kAnyRow : m_pSource->Previous(i);
}

bool PTK_OLServerSearchFilterModel::IsValidIndex(int32_t row) const
{
    return row == kAnyRow || (m_pSource && m_pSource->IsValidIndex(row));
}

int32_t PTK_OLServerSearchFilterModel::HasTextColumns() const
{
    return m_pSource ? m_pSource->HasTextColumns() : 0;
}

int32_t PTK_OLServerSearchFilterModel::HasImageColumns() const
{
    return m_pSource ? m_pSource->HasImageColumns() : 0;
}

bool PTK_OLServerSearchFilterModel::GetImage(int32_t row, uint32_t column, ZUN::CObjectId* out)
{
    return m_pSource && m_pSource->GetImage(row, column, out);
}

bool PTK_OLServerSearchFilterModel::GetTextAt(int32_t row, uint32_t column, TextLib::TextEntry* out)
{
    if (row == kAnyRow) {
        if (column != 0 || !out) return false;
        out->SetFromName(m_szCaption, 0);
        return true;
    }
    return m_pSource && m_pSource->GetText(row, column, out);
}
