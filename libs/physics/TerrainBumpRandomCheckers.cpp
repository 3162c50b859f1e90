// Random checkers.
#include "libs/physics/TerrainBumpRandomCheckers.h"

#include <algorithm>
#include <cmath>

#include "libs/genericlib/MetadataRegistration.h"
#include "libs/genericlib/Random.h"

ZUN_METADATA_DEFINE(TerrainBumpRandomCheckers, "TerrainBump::BumpGenerator::CheckerPattern")
{
    using C = TerrainBumpRandomCheckers;
    c.Parent<TerrainBumpFunction>();
    c.Member("density", &C::density);
    c.Member("lowLevel", &C::lowLevel);
    c.Member("highLevel", &C::highLevel);
    c.Member("standardDeviation", &C::standardDeviation);
    c.Member("coverageRatio", &C::coverageRatio);
}

void TerrainBumpRandomCheckers::Evaluate(const ZUN::GVector3& p, const ZUN::GVector3&, const Physics::TerrainProperties&,
                                         float, float& o_height) const
{
    // The stripe's index, held within 32 bits.
    const double cell = std::floor(double(p.x + p.z) * double(density));
    const int32_t d = std::isfinite(cell) ? int32_t(std::clamp(cell, -2147483648.0, 2147483647.0)) : 0;
    // A normal deviate by the polar method, from a generator seeded by the stripe: the same
    // stripe always gets the same height.
    uint32_t state = uint32_t(d);
    float u2, q;
    do {
        const float u1 = 2.0f * RandomUnitFloat(&state) - 1.0f;
        u2 = 2.0f * RandomUnitFloat(&state) - 1.0f;
        q = u1 * u1 + u2 * u2;
    } while (q > 1.0f || q == 0.0f);
    const float g = u2 * std::sqrt(-2.0f * std::log(q) / q);
    const float h = g * standardDeviation + ((d & 1) ? highLevel : lowLevel);
    o_height = std::clamp(h, -0.1f, 0.1f);
}
