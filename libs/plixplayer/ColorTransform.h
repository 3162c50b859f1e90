// A colour transform of the movie UI: four 8.8 multipliers (256 = 1.0) then four offsets on
// the 0-255 scale, red, green, blue, alpha; children compose under their parents.
#pragma once
#include <algorithm>
#include <cstdint>
#include <cstring>

struct CXR_ZColorTransform {
    int16_t mul[4] = {256, 256, 256, 256};
    int16_t add[4] = {0, 0, 0, 0};

    static CXR_ZColorTransform Identity() { return {}; }
    bool IsIdentity() const { return *this == Identity(); }
    bool operator==(const CXR_ZColorTransform& o) const
    {
        return std::memcmp(mul, o.mul, sizeof mul) == 0 && std::memcmp(add, o.add, sizeof add) == 0;
    }
    bool operator!=(const CXR_ZColorTransform& o) const { return !(*this == o); }

    // This transform seen through an outer one (the outer applies after this one).
    CXR_ZColorTransform ComposedWith(const CXR_ZColorTransform& outer) const
    {
        CXR_ZColorTransform r;
        for (int i = 0; i < 4; ++i) {
            r.mul[i] = Clamp16((int32_t(outer.mul[i]) * mul[i]) >> 8);
            r.add[i] = Clamp16(((int32_t(outer.mul[i]) * add[i]) >> 8) + outer.add[i]);
        }
        return r;
    }
    // A channel value through the transform, limited to 0-255.
    uint8_t Apply(int channel, int value) const
    {
        return uint8_t(std::clamp(((value * mul[channel]) >> 8) + add[channel], 0, 255));
    }

private:
    static int16_t Clamp16(int32_t v) { return int16_t(std::clamp(v, -32768, 32767)); }
};
