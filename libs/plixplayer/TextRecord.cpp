// Text records: resolving their keys and holding their fonts.
#include "libs/plixplayer/TextRecord.h"

#include "libs/plixplayer/FlashFile.h"
#include "libs/plixplayer/Font.h"
#include "libs/plixplayer/FontMng.h"
#include "libs/text/ZTextDictionary.h"
#include "platform/engine/Log.h"

// Fills a record's words and font from what the movie has loaded. The words are borrowed from the
// dictionary, while the font is held by one reference that ReleaseFont gives back. Both SetFont
// forms refuse a missing font before touching the one held.
void CXR_ZTextRecord::SetTextKey(const ZUN::CObjectId& key, CXR_ZFlashFile* movie)
{
    m_pDictionary = movie ? movie->GetTextDictionary() : nullptr;
    m_oTextId = key;
    m_pText = m_pDictionary ? m_pDictionary->GetString(key, 0) : nullptr;
}

bool CXR_ZTextRecord::SetFont(CXR_ZFont* font)
{
    ZUN_CHECK(font != nullptr, "CXR_ZTextRecord::SetFont", "NULL font assignment not valid!");
    if (!font) return false;
    ReleaseFont();
    m_pFont = font;
    return true;
}

bool CXR_ZTextRecord::SetFont(const ZUN::CObjectId& fontId, CXR_ZFlashFile* movie)
{
    CXR_ZFontMng* fonts = movie ? movie->GetFontMng() : nullptr;
    CXR_ZFont* font = fonts ? fonts->Find(fontId) : nullptr;
    ZUN_CHECK(font != nullptr, "CXR_ZTextRecord::SetFont", "The Font requested does not exist or not already loaded");
    if (!font) return false;
    return SetFont(font);
}

void CXR_ZTextRecord::ReleaseFont()
{
    if (m_pFont) m_pFont->Release();
    // Cleared so that a further call, such as the destructor's, does not release the same
    // reference twice.
    m_pFont = nullptr;
}
