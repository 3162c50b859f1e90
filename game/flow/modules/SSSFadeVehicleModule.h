// In a super special stage the two cars race side by side on two lanes: the other car is
// drawn more transparent the closer it runs to the player's, and not at all when the gap
// is below the minimum.
#pragma once
#include <cstdint>

class SSSFadeVehicleModule {
public:
    // `range`: the gap at and above which the other car is fully shown; `minimumGap`: below
    // it the car is hidden. A range of 0 or less shows the car fully at any gap not below
    // the minimum.
    SSSFadeVehicleModule(float range, float minimumGap) : m_fRange(range), m_fMinimumGap(minimumGap) {}

    // One frame with the distances both cars covered: the new transparency (0 hidden, 255
    // fully shown).
    uint8_t Update(float ownDistance, float otherDistance);
    uint8_t GetAlpha() const { return m_uiAlpha; }
    bool IsShown() const { return m_uiAlpha != 0; }

private:
    float m_fRange;
    float m_fMinimumGap;
    uint8_t m_uiAlpha = 255;
};
