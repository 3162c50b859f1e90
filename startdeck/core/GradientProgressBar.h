// A vertical level meter filled from the bottom with a colour gradient.
#pragma once
#include <cstdint>
#include <vector>

namespace Startdeck {

class CGradientProgressBar {
public:
    // Colours are 0x00BBGGRR; the gradient runs from `start` at the bottom row upwards.
    void SetColors(uint32_t start, uint32_t end)
    {
        m_uiStart = start;
        m_uiEnd = end;
    }
    // The colour of each of `height` rows, bottom row first.
    std::vector<uint32_t> BuildGradient(int height) const;
    // How many rows from the bottom are filled for the position within [lower, upper].
    static int FilledHeight(int position, int lower, int upper, int clientHeight);

private:
    uint32_t m_uiStart = 0x000000;
    uint32_t m_uiEnd = 0xFFFFFF;
};

} // namespace Startdeck
