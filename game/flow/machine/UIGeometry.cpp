#include "game/flow/machine/UIGeometry.h"

#include <cmath>

namespace {
ZUN::GVector2 s_screenSize{};
const ZUN::GVector2 s_virtualSize{1280.0f, 720.0f};
} // namespace

const ZUN::GVector2& GetUIScreenSize()
{
    return s_screenSize;
}

void SetUIScreenSize(const ZUN::GVector2& size)
{
    s_screenSize = size;
}

const ZUN::GVector2& GetUIVirtualSize()
{
    return s_virtualSize;
}

int32_t FloorToInt(float value)
{
    // Layout values come from movies and data: a NaN lands on 0 and anything past the
    // 32-bit range on its end, instead of an undefined conversion.
    if (std::isnan(value)) return 0;
    double f = std::floor(static_cast<double>(value));
    if (f <= -2147483648.0) return INT32_MIN;
    if (f >= 2147483647.0) return INT32_MAX;
    return static_cast<int32_t>(f);
}

float Vector2Length(const ZUN::GVector2& v)
{
    return v.Length();
}

ZUN::GVector2& Vector2Subtract(ZUN::GVector2& out, const ZUN::GVector2& a, const ZUN::GVector2& b)
{
    return a.Subtract(out, b);
}

ZUN::GVector2& ScaleVector2(ZUN::GVector2& out, const ZUN::GVector2& v, float s)
{
    return v.Scale(out, s);
}
