// XML's five special characters as entities.
#include "libs/xmllib/XmlEscape.h"

// Works byte by byte, so UTF-8 sequences pass through unchanged. Text already escaped is escaped
// again: "&lt;" comes out as "&amp;lt;".
std::string XmlEscaped(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&apos;"; break;
        default: out += c;
        }
    }
    return out;
}
