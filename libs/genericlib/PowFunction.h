// A power curve that keeps the sign of its argument, so that a symmetric axis (steering)
// bends the same way on both sides.
#pragma once
#include "libs/genericlib/Function.h"

namespace ZUN {

class PowFunction : public Function<float, float> {
public:
    PowFunction() = default;
    explicit PowFunction(float exponent) : Exponent(exponent) {}

    // x^e for x >= 0, -((-x)^e) below, worked out in double precision.
    float Evaluate(float x) override;

    float Exponent = 1.0f;
};

} // namespace ZUN
