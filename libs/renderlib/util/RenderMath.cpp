/*
 * Scales vectors, converts and blends colours and finds the nearest point of a triangle. The
 * functions keep no state; those with an out parameter write it and most of them return it as
 * well, so calls can be nested.
 */
#include "libs/renderlib/util/RenderMath.h"

#include <cmath>

ZUN::GVector3& ScaleVector3(ZUN::GVector3& out, float factor, const ZUN::GVector3& v) { return v.Scale(out, factor); }

ZUN::GVector2& ScaleVector2ByFactor(ZUN::GVector2& out, float factor, const ZUN::GVector2& v)
{
    out.x = static_cast<float>(static_cast<double>(factor) * v.x);
    out.y = static_cast<float>(static_cast<double>(factor) * v.y);
    return out;
}

bool NearlyEqual(float a, float b)
{
    // A NaN operand makes the difference NaN, which compares false, so it is near nothing.
    const float difference = static_cast<float>(std::fabs(static_cast<double>(a) - static_cast<double>(b)));
    return difference < 0.001f;
}

float FloorFloat(float x) { return static_cast<float>(std::floor(static_cast<double>(x))); }

void QuaternionFromMatrix(ZUN::GQuaternion& out, const ZUN::GMatrix& m) { D3DXQuaternionRotationMatrix(&out, &m); }

ZUN::GVector4& ColorToVector4(ZUN::GColor colour, ZUN::GVector4& out)
{
    // This is slightly more than 1/255. Full 255 gives about 1.000000059, which still rounds to
    // exactly 1.0f.
    constexpr double kByteScale = 0.0039215688593685627;
    out.x = static_cast<float>(colour.r * kByteScale);
    out.y = static_cast<float>(colour.g * kByteScale);
    out.z = static_cast<float>(colour.b * kByteScale);
    out.w = static_cast<float>(colour.a * kByteScale);
    return out;
}

ZUN::GColor& LerpColor(ZUN::GColor& out, const float& weight, ZUN::GColor a, ZUN::GColor b)
{
    const double scaled = static_cast<double>(weight) * 65536.0;
    // Out-of-range weights saturate instead of overflowing the conversion.
    const int32_t l = scaled >= 2147483647.0 ? INT32_MAX : (scaled <= -2147483648.0 ? INT32_MIN : static_cast<int32_t>(scaled));
    // Blending 20 towards 10 with weight 0.25 gives l = 16384 and -163840 / 65536 = -2, so the
    // channel becomes 18. The 64-bit product cannot overflow, whatever l is.
    auto channel = [l](uint8_t from, uint8_t to) {
        const int64_t c = from + (static_cast<int64_t>(to - from) * l) / 65536;
        return static_cast<uint8_t>(static_cast<uint32_t>(c) & 0xFF);
    };
    // The colour is built in the order blue, green, red, alpha.
    const ZUN::GColor result{channel(a.b, b.b), channel(a.g, b.g), channel(a.r, b.r), channel(a.a, b.a)};
    out = result;
    return out;
}

float ClosestPointOnTriangle(const ZUN::GVector3& a, const ZUN::GVector3& b, const ZUN::GVector3& c,
                             const ZUN::GVector3& p, ZUN::GVector3* weights)
{
    ZUN::GVector3 ab, ac, ap, bp, cp;
    b.Subtract(ab, a);
    c.Subtract(ac, a);
    p.Subtract(ap, a);
    p.Subtract(bp, b);
    p.Subtract(cp, c);
    const float d1 = ab.Dot(ap), d2 = ac.Dot(ap);
    const float d3 = ab.Dot(bp), d4 = ac.Dot(bp);
    const float d5 = ab.Dot(cp), d6 = ac.Dot(cp);
    // The Voronoi region of the triangle that holds p decides the nearest point: a corner,
    // an edge or the face.
    float wa = 0.0f, wb = 0.0f, wc = 0.0f;
    // vc, vb and va are proportional to the weights of c, b and a. A value at or below zero puts p
    // on or beyond the edge opposite that corner.
    const float vc = d1 * d4 - d3 * d2;
    const float vb = d5 * d2 - d1 * d6;
    const float va = d3 * d6 - d5 * d4;
    // The tests must keep this order, corners before their edges, because the face branch relies
    // on every other region having been ruled out.
    if (d1 <= 0.0f && d2 <= 0.0f) {
        wa = 1.0f;
    } else if (d3 >= 0.0f && d4 <= d3) {
        wb = 1.0f;
    } else if (vc <= 0.0f && d1 >= 0.0f && d3 <= 0.0f) {
        // With d1 = 1 and d3 = -3, v is 0.25: the point lies a quarter of the way from a to b.
        const float v = d1 / (d1 - d3);
        wa = 1.0f - v;
        wb = v;
    } else if (d6 >= 0.0f && d5 <= d6) {
        wc = 1.0f;
    } else if (vb <= 0.0f && d2 >= 0.0f && d6 <= 0.0f) {
        const float w = d2 / (d2 - d6);
        wa = 1.0f - w;
        wc = w;
    } else if (va <= 0.0f && d4 - d3 >= 0.0f && d5 - d6 >= 0.0f) {
        const float w = (d4 - d3) / ((d4 - d3) + (d5 - d6));
        wb = 1.0f - w;
        wc = w;
    } else {
        const float n = 1.0f / (va + vb + vc);
        wb = vb * n;
        wc = vc * n;
        wa = 1.0f - wb - wc;
    }
    if (weights) weights->Set(wa, wb, wc);
    const ZUN::GVector3 q{wa * a.x + wb * b.x + wc * c.x, wa * a.y + wb * b.y + wc * c.y, wa * a.z + wb * b.z + wc * c.z};
    ZUN::GVector3 d;
    p.Subtract(d, q);
    return d.LengthSq();
}
