// Static text characters: their table of text records, and each record laid out and drawn.
#include "libs/plixplayer/Text.h"

#include <algorithm>

#include "libs/plixplayer/FlashFile.h"
#include "libs/plixplayer/GfxSemistaticText.h"
#include "libs/plixplayer/PlacedObj.h"
#include "libs/text/ZTextDictionary.h"
#include "platform/engine/Log.h"

// Holds a static text's table of records, answers outline and point queries from its bounds, and
// draws the records. The table must be created before records can be filled in through
// GetTextRecords. Draw keeps a glyph cache parallel to the table, one entry per record, so
// unchanged text is laid out once and then just drawn.
bool CXR_ZText::CreateTextRecords(size_t count)
{
    ZUN_CHECK(!m_aRecords, "CXR_ZText::CreateTextRecords", "The textrecords is already set up!");
    if (m_aRecords) return false;
    // Allocated in one block and not resized later, so pointers from GetTextRecords hold for as
    // long as the character lives.
    m_aRecords = std::make_unique<CXR_ZTextRecord[]>(count);
    m_uiRecordCount = count;
    return true;
}

CXR_ZTextRecord* CXR_ZText::GetTextRecords(size_t index)
{
    ZUN_CHECK(index < m_uiRecordCount, "CXR_ZText::GetTextRecords", "Index out of range!");
    return index < m_uiRecordCount ? &m_aRecords[index] : nullptr;
}

namespace {

// The text's own matrix, then the given one.
ZUN::GMatrix Through(const ZUN::GMatrix& text, const ZUN::GMatrix& matrix)
{
    ZUN::GMatrix both;
    ZUN::GMatrix::Multiply(both, text, matrix);
    return both;
}

} // namespace

bool CXR_ZText::IntersectRay(const ZUN::GMatrix& matrix, const ZUN::GVector2& origin, const ZUN::GVector2& direction,
                             ZUN::GVector2* nearest) const
{
    return IntersectRectEdges(m_oBounds, Through(m_oMatrix, matrix), origin, direction, nearest);
}

bool CXR_ZText::GetMiddlePoint(const ZUN::GMatrix& matrix, ZUN::GVector2* out) const
{
    if (!out) return false;
    *out = TransformPoint(matrix, {(m_oBounds.left + m_oBounds.Width()) / 2.0f, (m_oBounds.top + m_oBounds.Height()) / 2.0f});
    return true;
}

bool CXR_ZText::ContainsPoint(const ZUN::GMatrix& matrix, const ZUN::GVector2& point) const
{
    return RectContains(m_oBounds, matrix, point);
}

void CXR_ZText::Draw(CXR_ZPlacedObj* placed)
{
    if (!placed) return;
    CXR_ZCharacter::Draw(placed); // the frame's summary of what was drawn
    CXR_ZFlashFile* movie = GetMovie();
    UI::MT_Renderer* layer = movie ? movie->GetRenderer() : nullptr;
    if (!layer) return;
    // Entry i of the cache belongs to record i. New entries have null text and font, so a record
    // with either one set is laid out on its first draw.
    if (m_aLaidOut.size() != m_uiRecordCount) m_aLaidOut.resize(m_uiRecordCount);
    const CXR_ZColorTransform& colour = placed->GetEffectiveColorTransform();
    const bool apply = !colour.IsIdentity();
    const ZUN::GMatrix world = Through(m_oMatrix, placed->GetWorldMatrix());
    // The words are looked up again in the movie's dictionary as it is now: a language
    // loaded since the record was read has replaced the strings it pointed at.
    CXR_ZTextDictionary* dictionary = movie->GetTextDictionary();
    for (size_t i = 0; i < m_uiRecordCount; ++i) {
        const CXR_ZTextRecord& record = m_aRecords[i];
        // Without a dictionary the pointer stored when the key was set is used.
        const char16_t* text = dictionary ? dictionary->GetString(record.GetTextId(), 0) : record.GetText();
        const CXR_ZFont* font = record.GetFont();
        LaidOut& laid = m_aLaidOut[i];
        // Pointers are compared, not the words. Offsets, height and bounds take no part in the
        // test, so changing them alone does not cause a new layout.
        if (laid.text != text || laid.font != font) {
            laid.text = text;
            laid.font = font;
            size_t length = 0;
            while (text && text[length]) ++length;
            // The layout writes into this buffer, so it is sized first, one glyph for each UTF-16
            // unit up to the cap, and cut below to the number produced. With 12 units and a
            // returned count of 10 it goes from 12 to 10.
            laid.glyphs.resize(std::min<size_t>(length, CXR_ZGfxText::kMaxGlyphs));
            const float x = float(record.GetXOffset()), y = float(record.GetYOffset());
            // The offsets move the box without changing its size: bounds 0 to 200 across with an x
            // offset of 10 become 10 to 210.
            const CXR_ZRect box{m_oBounds.left + x, m_oBounds.top + y, m_oBounds.right + x, m_oBounds.bottom + y};
            uint32_t count = 0;
            float scale = 1.0f;
            // A record wider than the bounds is squeezed into them.
            CXR_ZGfxText::LayoutText(text, box, font, CXR_ZGfxText::kVTop, CXR_ZGfxText::kHLeft, nullptr,
                                     laid.glyphs.data(), &count, 0.0f, &scale, nullptr,
                                     CXR_ZGfxText::SizeForHeight(font, record.GetHeight()));
            laid.glyphs.resize(count);
        }
        // Read at each draw, so a new colour shows without a new layout. The record passes this
        // one colour for all its glyphs.
        const uint32_t argb = record.GetColor();
        CXR_ZGfxSemistaticText::DrawGlyphs(layer, world, laid.glyphs.data(), uint32_t(laid.glyphs.size()), &argb, 1,
                                           apply, colour, nullptr);
    }
}
