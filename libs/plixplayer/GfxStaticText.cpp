// Static text: the first text is laid out into an array of exactly its length.
#include "libs/plixplayer/GfxStaticText.h"

void CXR_ZGfxStaticText::SetText(const char16_t* text, int32_t verticalCode)
{
    if (m_bLaidOut || !text || !m_pOwner) return;
    size_t length = 0;
    while (text[length]) ++length;
    m_aGlyphs.clear();
    m_aGlyphs.shrink_to_fit();
    Layout(text, verticalCode, length);
    m_bLaidOut = true;
}
