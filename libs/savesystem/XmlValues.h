// The save system's configuration files read their element texts the same way: as narrow
// text cut at a byte limit (never inside a character), and elements matched by name.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "libs/xmllib/XmlElement.h"
#include "platform/engine/String.h"

namespace SaveSystem {

inline std::string NarrowText(std::u16string_view text, size_t limit)
{
    std::string s = ZUN::Utf16ToUtf8(text);
    if (s.size() > limit) {
        size_t n = limit;
        while (n > 0 && (uint8_t(s[n]) & 0xC0) == 0x80) --n; // never half a character
        s.resize(n);
    }
    return s;
}

inline bool IsNamed(const CXR_XmlElement* e, std::u16string_view name) { return e->GetNameView() == name; }

} // namespace SaveSystem
