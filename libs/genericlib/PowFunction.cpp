/*
 * Raises the magnitude and puts the sign back, because pow gives NaN for a negative base with a
 * fractional exponent.
 */
#include "libs/genericlib/PowFunction.h"

#include <cmath>

namespace ZUN {

float PowFunction::Evaluate(float x)
{
    const double e = Exponent;
    if (x >= 0.0f) return float(std::pow(double(x), e));
    return float(-std::pow(-double(x), e));
}

} // namespace ZUN
