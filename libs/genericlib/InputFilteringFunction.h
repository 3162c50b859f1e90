// Dead zones and saturation around a response curve: nothing below the low threshold, full
// from the high one, the inner curve over the band between them (rescaled to 0..1).
#pragma once
#include "libs/genericlib/Function.h"

namespace ZUN {

class InputFilteringFunction : public Function<float, float> {
public:
    InputFilteringFunction() = default;
    explicit InputFilteringFunction(Function<float, float>* inner) : m_pInner(inner) {}

    float Evaluate(float x) override;

    float m_fLow = 0.0f;
    float m_fHigh = 1.0f;
    float m_fValueBelow = 0.0f;
    float m_fValueAbove = 1.0f;
    // Not owned: whoever builds the filter keeps the curve alive as long as the filter.
    // Null reads the band as a straight line.
    Function<float, float>* m_pInner = nullptr;
};

} // namespace ZUN
