// Escaping colour markers in text that comes from outside the program.
#include "libs/text/ColourMarkup.h"

namespace TextLib {

std::u16string EscapeColourMarkers(std::u16string_view text)
{
    std::u16string out(text);
    for (char16_t& c : out)
        if (c == kColourMarker) c = kEscapedColourMarker;
    return out;
}

} // namespace TextLib
