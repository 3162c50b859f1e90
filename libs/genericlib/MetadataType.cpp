/*
 * Gives a type that overrides nothing its behaviour: values are plain bytes, zeroed and copied by
 * size, and print as no text. ToText works through the virtual ToString, so a derived type that
 * overrides ToString gets both.
 */
#include "libs/genericlib/MetadataType.h"

#include <string>

namespace ZUN::Metadata {

Type::Type(const char* name, uint32_t byteSize) : m_id(name), m_uiByteSize(byteSize), m_szName(name) {}

size_t CopyTextToBuffer(const char* text, size_t length, char* buffer, size_t size)
{
    if (size > 0 && buffer) {
        size_t n = length < size - 1 ? length : size - 1;
        if (n) std::memcpy(buffer, text, n);
        buffer[n] = 0;
    }
    return length;
}

size_t Type::ToString(const void* value, char* buffer, size_t size, const Property* property) const
{
    return CopyTextToBuffer("", 0, buffer, size);
}

TString Type::ToText(const void* value, const Property* property) const
{
    char local[128];
    size_t n = ToString(value, local, sizeof(local), property);
    // A length of 128 or more means the local buffer cut the text. A text of 200 characters is
    // then written again into 201 bytes, the last one for the terminator.
    if (n < sizeof(local)) return TString(local, n);
    std::string text(n + 1, '\0');
    size_t m = ToString(value, text.data(), text.size(), property);
    text.resize(m < n ? m : n);
    return text;
}

void Type::ConstructValue(void* at) const
{
    if (at) std::memset(at, 0, m_uiByteSize);
}

void Type::CopyValue(void* to, const void* from) const
{
    if (to && from && to != from) std::memmove(to, from, m_uiByteSize);
}

} // namespace ZUN::Metadata
