// Value forms of the browser configuration.
#include "libs/contentbrowser/ContentConfigText.h"

#include <limits>

#include "libs/xmllib/XmlElement.h"
#include "platform/engine/String.h"

namespace ContentConfigText {

namespace {

char16_t Lower(char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c - u'A' + u'a') : c; }

// Ids and names of the configuration are short; longer texts are cut.
constexpr size_t kMaxIdText = 255;

} // namespace

bool EqualsIgnoringCase(std::u16string_view text, std::string_view ascii)
{
    if (text.size() != ascii.size()) return false;
    for (size_t i = 0; i < text.size(); ++i)
        if (Lower(text[i]) != Lower(char16_t(uint8_t(ascii[i])))) return false;
    return true;
}

bool IsNamed(const CXR_XmlElement& element, std::string_view ascii)
{
    return EqualsIgnoringCase(element.GetNameView(), ascii);
}

std::string Narrow(std::u16string_view text, size_t limit)
{
    std::string s = ZUN::Utf16ToUtf8(text);
    if (s.size() > limit) {
        size_t n = limit;
        while (n > 0 && (uint8_t(s[n]) & 0xC0) == 0x80) --n;
        s.resize(n);
    }
    return s;
}

ZUN::CObjectId IdOf(std::u16string_view text) { return ZUN::CObjectId(std::string_view(Narrow(text, kMaxIdText))); }

uint64_t UnsignedValue64(const CXR_XmlElement& element)
{
    const std::u16string_view text = element.GetValue();
    uint64_t value = 0;
    size_t i = 0;
    while (i < text.size() && (text[i] == u' ' || text[i] == u'\t' || text[i] == u'\n' || text[i] == u'\r')) ++i;
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i) {
        const uint64_t digit = uint64_t(text[i] - u'0');
        if (value > (std::numeric_limits<uint64_t>::max() - digit) / 10) return std::numeric_limits<uint64_t>::max();
        value = value * 10 + digit;
    }
    return value;
}

int32_t UnsignedValue(const CXR_XmlElement& element)
{
    const uint64_t value = UnsignedValue64(element);
    return value > uint64_t(kMaxPoolValue) ? kMaxPoolValue : int32_t(value);
}

bool BoolValue(const CXR_XmlElement& element, bool fallback)
{
    const std::u16string_view text = element.GetValue();
    if (EqualsIgnoringCase(text, "true") || EqualsIgnoringCase(text, "yes") || text == u"1") return true;
    if (EqualsIgnoringCase(text, "false") || EqualsIgnoringCase(text, "no") || text == u"0") return false;
    return fallback;
}

} // namespace ContentConfigText
