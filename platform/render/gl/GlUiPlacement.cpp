#include "platform/render/gl/GlUiPlacement.h"

#include <cmath>
#include <cstring>

namespace ZUN::gl_detail {

namespace {

// a + b in doubles, true when the sum is exact (Knuth's two-sum: its error term is zero).
bool UiPlacementExactSum(double a, double b, double& sum)
{
    sum = a + b;
    const double bPart = sum - a;
    const double error = (a - (sum - bPart)) + (b - bPart);
    return error == 0.0;
}

// Whether a double holds a float exactly.
bool UiPlacementIsFloat(double v) { return std::isfinite(v) && double(float(v)) == v; }

// One coordinate of position x matrix (column `column`), exact whatever the order of the
// four products' additions (each subset's sum a float): false when it is not.
bool UiPlacementCoordinate(const float (&p)[4], const GMatrix& matrix, int column, float& out)
{
    double terms[4];
    for (int i = 0; i < 4; ++i) {
        // A product of two floats is exact in a double.
        terms[i] = double(p[i]) * double(matrix.m[i][column]);
        if (!UiPlacementIsFloat(terms[i])) return false;
    }
    double whole = 0.0;
    for (unsigned subset = 1; subset < 16; ++subset) {
        double sum = 0.0;
        for (int i = 0; i < 4; ++i)
            if ((subset & (1u << i)) && !UiPlacementExactSum(sum, terms[i], sum)) return false;
        if (!UiPlacementIsFloat(sum)) return false;
        whole = sum;
    }
    out = float(whole);
    return true;
}

} // namespace

bool BakeUiPlacement(std::vector<uint8_t>& vertices, uint32_t stride, uint32_t positionOffset, uint32_t positionFloats,
                     const GMatrix& matrix)
{
    if (stride == 0 || (positionFloats != 2 && positionFloats != 3) ||
        uint64_t(positionOffset) + positionFloats * sizeof(float) > stride || vertices.size() % stride != 0)
        return false;
    std::vector<uint8_t> baked = vertices;
    for (size_t at = positionOffset; at + positionFloats * sizeof(float) <= baked.size(); at += stride) {
        float p[4] = {0.0f, 0.0f, 0.0f, 1.0f};
        std::memcpy(p, &baked[at], positionFloats * sizeof(float));
        float out[4];
        for (int c = 0; c < 4; ++c)
            if (!UiPlacementCoordinate(p, matrix, c, out[c])) return false;
        // The vertex stage makes the fourth coordinate 1 (and with two floats the third 0).
        if (out[3] != 1.0f || (positionFloats == 2 && out[2] != 0.0f)) return false;
        std::memcpy(&baked[at], out, positionFloats * sizeof(float));
    }
    vertices.swap(baked);
    return true;
}

} // namespace ZUN::gl_detail
