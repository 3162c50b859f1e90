// Colour-space helpers.
#include "platform/engine/ColorSpace.h"

#include <algorithm>
#include <cmath>

namespace ZUN {

void RGB2HSV(uint8_t r, uint8_t g, uint8_t b, float* h, float* s, float* v)
{
    const float rf = float(r) / 255.0f, gf = float(g) / 255.0f, bf = float(b) / 255.0f;
    const float max = std::max({rf, gf, bf});
    const float min = std::min({rf, gf, bf});
    const float delta = max - min;
    float hue = 0.0f;
    if (delta > 0.0f) {
        if (max == rf) hue = (gf - bf) / delta;
        else if (max == gf) hue = 2.0f + (bf - rf) / delta;
        else hue = 4.0f + (rf - gf) / delta;
        hue /= 6.0f;
        if (hue < 0.0f) hue += 1.0f;
    }
    if (h) *h = hue;
    if (s) *s = max > 0.0f ? delta / max : 0.0f;
    if (v) *v = max;
}

void HSV2RGB(float h, float s, float v, uint8_t* r, uint8_t* g, uint8_t* b)
{
    if (!std::isfinite(h)) h = 0.0f;
    h -= std::floor(h);
    s = std::clamp(std::isfinite(s) ? s : 0.0f, 0.0f, 1.0f);
    v = std::clamp(std::isfinite(v) ? v : 0.0f, 0.0f, 1.0f);
    const float sector = h * 6.0f;
    const int i = std::min(int(sector), 5);
    const float f = sector - float(i);
    const float p = v * (1.0f - s), q = v * (1.0f - s * f), t = v * (1.0f - s * (1.0f - f));
    float rf = v, gf = t, bf = p;
    switch (i) {
    case 0: rf = v, gf = t, bf = p; break;
    case 1: rf = q, gf = v, bf = p; break;
    case 2: rf = p, gf = v, bf = t; break;
    case 3: rf = p, gf = q, bf = v; break;
    case 4: rf = t, gf = p, bf = v; break;
    default: rf = v, gf = p, bf = q; break;
    }
    auto byte = [](float x) { return uint8_t(std::lround(x * 255.0f)); };
    if (r) *r = byte(rf);
    if (g) *g = byte(gf);
    if (b) *b = byte(bf);
}

} // namespace ZUN
