// The check and the refusal text of a range row.
#include "libs/physics/RangeRow.h"

#include <cmath>
#include <cstdio>

namespace Physics {

bool RangeRow::Holds(float value) const { return std::isfinite(value) && value >= min && value <= max; }

std::string RangeRow::Refusal(float value) const { return Holds(value) ? std::string() : Refusal(key, value, min, max); }

std::string RangeRow::Refusal(const std::string& key, float value, float min, float max)
{
    char text[240];
    std::snprintf(text, sizeof(text), "\"%s\" is %g, not within %g to %g", key.c_str(), double(value), double(min),
                  double(max));
    return text;
}

} // namespace Physics
