// The level meter's gradient and fill.
#include "startdeck/core/GradientProgressBar.h"

#include <algorithm>
#include <cmath>

namespace Startdeck {

// Computes a level meter's row colours and its filled height, two independent results.
// BuildGradient steps each colour channel by a height-th of the difference, so the top row stops
// one step short of the end colour: 0 to 255 over 5 rows gives 0, 51, 102, 153, 204.
std::vector<uint32_t> CGradientProgressBar::BuildGradient(int height) const
{
    std::vector<uint32_t> rows;
    if (height <= 0) return rows;
    rows.reserve(size_t(height));
    for (int i = 0; i < height; ++i) {
        uint32_t colour = 0;
        for (int shift : {0, 8, 16}) {
            const double s = double((m_uiStart >> shift) & 0xFF), e = double((m_uiEnd >> shift) & 0xFF);
            const double value = std::clamp(s + i * ((e - s) / height) + 0.5, 0.0, 255.0);
            colour |= uint32_t(value) << shift;
        }
        rows.push_back(colour);
    }
    return rows;
}

int CGradientProgressBar::FilledHeight(int position, int lower, int upper, int clientHeight)
{
    // An empty range would divide by zero. Otherwise the share is rounded to the nearest row:
    // position 3 in [0, 4] over 10 rows is 7.5, so 8.
    if (upper == lower) return 0;
    const double f = std::clamp(double(position - lower) / double(upper - lower), 0.0, 1.0);
    return int(std::trunc(f * clientHeight + 0.5));
}

} // namespace Startdeck
