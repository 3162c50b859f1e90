// How a text is set into a field of the launcher: broken into lines at spaces where the
// field takes several, and made smaller until it fits, as a player must read all of it.
#pragma once
#include <functional>
#include <string>
#include <vector>

namespace Startdeck {

struct FittedText {
    int pixels = 0;                 // the size it is set in
    std::vector<std::string> lines; // one line each; empty for an empty text
    bool fits = false;              // every line within the width, all lines within the height
};

// Below this size a text is no longer read comfortably; a text that needs less is set at it
// and reported as not fitting.
inline constexpr int kSmallestTextPixels = 10;

using TextMeasure = std::function<int(const std::string& utf8, int pixels)>;
using LineMeasure = std::function<int(int pixels)>;

// Sets `utf8` into a field of width x height from `pixels` down to the smallest size; with
// `wrap` it breaks at spaces and at line ends, else it stays one line.
FittedText FitText(const std::string& utf8, int width, int height, int pixels, bool wrap, const TextMeasure& measure,
                   const LineMeasure& lineHeight);

// The greedy break of a text into lines no wider than `width` (a word wider than the field
// keeps a line of its own).
std::vector<std::string> BreakLines(const std::string& utf8, int width, int pixels, const TextMeasure& measure);

} // namespace Startdeck
