// Placeholder substitution in wide texts.
#include "libs/text/SubstituteTextParameter.h"

namespace TextLib {

size_t SubstituteTextParameter(ZUN::TWString& text, std::u16string_view name, std::u16string_view value)
{
    // Matched in place, so that a clock rebuilding its text every frame allocates nothing.
    constexpr std::u16string_view kMark = u"%%";
    size_t replaced = 0;
    size_t at = 0;
    while ((at = text.find(kMark.data(), at, kMark.size())) != ZUN::TWString::npos) {
        const size_t end = at + kMark.size() + name.size();
        if (std::u16string_view(text).substr(at + kMark.size(), name.size()) == name &&
            std::u16string_view(text).substr(end, kMark.size()) == kMark) {
            text.replace(at, end + kMark.size() - at, value);
            // On past the value: what it brought in is never taken for a placeholder.
            at += value.size();
            ++replaced;
        } else {
            at += 1;
        }
    }
    return replaced;
}

} // namespace TextLib
