#include "game3d/resources/ResourceTextParsers.h"

namespace ResourceManagement {

namespace {

// Runs of separators count as one and edges are ignored; a text of separators only still
// reads one empty token.
template <typename Fn>
void ForEachToken(std::string_view text, char separator, Fn&& fn)
{
    if (text.empty()) return;
    size_t pos = 0;
    bool any = false;
    while (pos < text.size()) {
        while (pos < text.size() && text[pos] == separator) ++pos;
        if (pos >= text.size()) break;
        size_t end = text.find(separator, pos);
        if (end == std::string_view::npos) end = text.size();
        fn(text.substr(pos, end - pos));
        any = true;
        pos = end;
    }
    if (!any) fn(std::string_view());
}

std::string_view TrimSpaces(std::string_view s)
{
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return s;
}

} // namespace

std::vector<ZUN::CObjectId> ParseTypePath(std::string_view text)
{
    std::vector<ZUN::CObjectId> path;
    ForEachToken(text, ':', [&](std::string_view token) { path.emplace_back(token); });
    return path;
}

std::vector<ZUN::CObjectId> ParseCommaList(std::string_view text, bool skipBlank)
{
    std::vector<ZUN::CObjectId> ids;
    ForEachToken(text, ',', [&](std::string_view token) {
        token = TrimSpaces(token);
        if (token.empty() && skipBlank) return;
        ids.emplace_back(token);
    });
    return ids;
}

Multiplicity ParseMultiplicity(std::string_view text)
{
    const Multiplicity kOne;
    if (text.empty()) return kOne;
    if (text == "*") return {0, kUnbounded};
    uint64_t minimum = 0;
    uint64_t maximum = 0;
    bool readingMaximum = false;
    bool maximumUnbounded = false;
    for (size_t i = 0; i < text.size() && !maximumUnbounded; ++i) {
        char c = text[i];
        if (c >= '0' && c <= '9') {
            uint64_t& n = readingMaximum ? maximum : minimum;
            n = n * 10 + uint64_t(c - '0');
            // A count past 32 bits is not a count.
            if (n > 0xFFFFFFFFu) return kOne;
        } else if (c == '.' && i > 0 && !readingMaximum && i + 1 < text.size() && text[i + 1] == '.') {
            readingMaximum = true;
            ++i;
        } else if (c == '*' && readingMaximum) {
            maximumUnbounded = true;
        } else {
            return kOne;
        }
    }
    Multiplicity m;
    m.minimum = uint32_t(minimum);
    m.maximum = maximumUnbounded ? kUnbounded : readingMaximum ? uint32_t(maximum) : uint32_t(minimum);
    if (m.minimum > m.maximum) return kOne;
    return m;
}

} // namespace ResourceManagement
