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
    const float difference = static_cast<float>(std::fabs(static_cast<double>(a) - static_cast<double>(b)));
    return difference < 0.001f;
}

float FloorFloat(float x) { return static_cast<float>(std::floor(static_cast<double>(x))); }

void QuaternionFromMatrix(ZUN::GQuaternion& out, const ZUN::GMatrix& m) { D3DXQuaternionRotationMatrix(&out, &m); }

ZUN::GVector4& ColorToVector4(ZUN::GColor colour, ZUN::GVector4& out)
{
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
    auto channel = [l](uint8_t from, uint8_t to) {
        const int64_t c = from + (static_cast<int64_t>(to - from) * l) / 65536;
        return static_cast<uint8_t>(static_cast<uint32_t>(c) & 0xFF);
    };
    const ZUN::GColor result{channel(a.b, b.b), channel(a.g, b.g), channel(a.r, b.r), channel(a.a, b.a)};
    out = result;
    return out;
}
