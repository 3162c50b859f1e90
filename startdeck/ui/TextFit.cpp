// Setting texts into the launcher's fields.
#include "startdeck/ui/TextFit.h"

#include <algorithm>

namespace Startdeck {

std::vector<std::string> BreakLines(const std::string& utf8, int width, int pixels, const TextMeasure& measure)
{
    std::vector<std::string> lines;
    size_t start = 0;
    while (start <= utf8.size()) {
        const size_t end = std::min(utf8.find('\n', start), utf8.size());
        const std::string paragraph = utf8.substr(start, end - start);
        std::string line;
        size_t at = 0;
        while (at < paragraph.size()) {
            const size_t space = std::min(paragraph.find(' ', at), paragraph.size());
            const std::string word = paragraph.substr(at, space - at);
            at = space + 1;
            if (word.empty()) continue;
            const std::string longer = line.empty() ? word : line + " " + word;
            if (line.empty() || measure(longer, pixels) <= width) line = longer;
            else {
                lines.push_back(line);
                line = word;
            }
        }
        lines.push_back(line);
        start = end + 1;
    }
    // A text that ends its last line with a line break has no further line.
    while (lines.size() > 1 && lines.back().empty()) lines.pop_back();
    return lines;
}

FittedText FitText(const std::string& utf8, int width, int height, int pixels, bool wrap, const TextMeasure& measure,
                   const LineMeasure& lineHeight)
{
    FittedText fitted;
    for (int size = std::max(pixels, kSmallestTextPixels); size >= kSmallestTextPixels; --size) {
        fitted.pixels = size;
        fitted.lines = wrap ? BreakLines(utf8, width, size, measure) : std::vector<std::string>{utf8};
        bool fits = int(fitted.lines.size()) * lineHeight(size) <= height ||
                    // One line is set in the middle of its field: the face's spacing above and
                    // below its letters may stand out of a tight field.
                    (fitted.lines.size() == 1 && size <= height);
        for (const std::string& line : fitted.lines) fits = fits && measure(line, size) <= width;
        fitted.fits = fits;
        if (fits) break;
    }
    if (utf8.empty()) fitted.lines.clear();
    return fitted;
}

} // namespace Startdeck
