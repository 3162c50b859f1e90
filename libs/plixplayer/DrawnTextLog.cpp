// The frame's drawn texts: kept in the order drawn, up to a bound.
#include "libs/plixplayer/DrawnTextLog.h"

#include <utility>

#include "libs/plixplayer/GfxText.h"
#include "platform/engine/String.h"

// Adding past kMaxTexts only raises m_uiDropped, so the texts kept are the first ones drawn and
// the count tells how many were lost.
void CXR_ZDrawnTextLog::Add(Text text)
{
    if (!m_bRecording) return;
    if (m_aTexts.size() >= kMaxTexts) {
        ++m_uiDropped;
        return;
    }
    m_aTexts.push_back(std::move(text));
}

void CXR_ZDrawnTextLog::NoteText(const void* placed, const char16_t* text)
{
    if (!m_bRecording || !placed) return;
    // Only a new object can push the map past its bound; one already noted just has its entry
    // overwritten.
    if (m_noted.size() >= kMaxNoted && !m_noted.count(placed)) m_noted.clear();
    m_noted[placed] = Readable(text);
}

const std::string* CXR_ZDrawnTextLog::FindNotedText(const void* placed) const
{
    const auto it = m_noted.find(placed);
    return it == m_noted.end() ? nullptr : &it->second;
}

std::string CXR_ZDrawnTextLog::Readable(const char16_t* text)
{
    if (!text) return std::string();
    std::u16string shown;
    bool inMarker = false;
    for (const char16_t* p = text; *p; ++p) {
        // With the marker written as |, "a|Red|b" reads "ab"; a marker that is never closed hides
        // the rest of the text.
        if (*p == CXR_ZGfxText::kColourMarker) {
            inMarker = !inMarker;
            continue;
        }
        if (!inMarker) shown += *p;
    }
    return ZUN::Utf16ToUtf8(shown);
}
