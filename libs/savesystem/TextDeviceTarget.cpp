// The display-text targets of an instance.
#include "libs/savesystem/TextDeviceTarget.h"

#include "platform/engine/String.h"

namespace SaveSystem {

void TextDeviceTarget::BindWide(char16_t* buffer, uint64_t capacity)
{
    m_pWide = buffer;
    m_uiCapacity = capacity;
    // A zero capacity counts as unbound, so in SetText `m_uiCapacity - 1` cannot wrap around.
    m_eKind = buffer && capacity ? kWide : kUnbound;
}

void TextDeviceTarget::BindNarrow(std::string* text)
{
    m_pNarrow = text;
    m_eKind = text ? kNarrow : kUnbound;
}

bool TextDeviceTarget::SetText(const char16_t* text, size_t /*limit*/)
{
    const std::u16string_view view = text ? std::u16string_view(text) : std::u16string_view();
    switch (m_eKind) {
    case kWide: {
        // One character is kept for the terminator: with a capacity of 8, a 10-character text is
        // cut to 7 and m_pWide[7] becomes 0.
        const size_t n = view.size() < m_uiCapacity - 1 ? view.size() : size_t(m_uiCapacity - 1);
        view.copy(m_pWide, n);
        m_pWide[n] = 0;
        m_pWide[m_uiCapacity - 1] = 0;
        return true;
    }
    case kNarrow:
        *m_pNarrow = std::string(ZUN::Utf16ToUtf8(view));
        return true;
    default:
        return false;
    }
}

std::u16string TextDeviceTarget::GetText() const
{
    switch (m_eKind) {
    case kWide: {
        // The caller's buffer may hold no zero: find then returns npos and substr keeps all
        // `m_uiCapacity` characters, so the scan ends at the buffer's end.
        std::u16string_view view(m_pWide, size_t(m_uiCapacity));
        return std::u16string(view.substr(0, view.find(u'\0')));
    }
    case kNarrow:
        return ZUN::Utf8ToUtf16(*m_pNarrow);
    default:
        return {};
    }
}

} // namespace SaveSystem
