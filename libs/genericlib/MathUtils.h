// Small numeric routines shared by physics, cameras, the UI and the race: clamped inverse
// trigonometry, min/max/clamp in the forms the game's code calls, and screen rectangles.
#pragma once
#include <cstdint>

constexpr float kSafeTrigLimit = 0.9999f;

float TanFloat(float x);
float AbsFloat(float x);
// The smaller or larger of two floats by reference; on equality both give the second.
const float& MinFloat(const float& a, const float& b);
const float& MaxFloat(const float& a, const float& b);
// The larger unsigned value; the first on equality.
const uint32_t& MaxUnsigned(const uint32_t& a, const uint32_t& b);
// The higher address; the second on equality.
const void* const& MaxPointer(const void* const& a, const void* const& b);
// The smaller int; the first on equality.
const int32_t& MinInt(const int32_t& a, const int32_t& b);

// The minimum when value < minimum, else the maximum when value > maximum, else the value.
template <typename T>
constexpr T Clamp(T value, T minimum, T maximum)
{
    return value < minimum ? minimum : (maximum < value ? maximum : value);
}

// Clamp for floats: the minimum when it is above the value (so it wins over a maximum below
// it), else the maximum when the value is above that, else the value.
float ClampFloat(float value, float minimum, float maximum);

// The integer part of a value kept to the 32-bit range: values past it give the nearer
// end, NaN gives 0 (a plain conversion of either is undefined).
int32_t TruncateToInt32(double value);

// Arc cosine and arc sine that accept values just outside [-1, 1] (accumulated rounding in
// normalised vectors): beyond +-0.9999 they answer the end of the range.
float SafeAcos(float x);
float SafeAsin(float x);

// A rectangle by its edges.
struct Rect {
    float left = 0.0f, top = 0.0f, right = 0.0f, bottom = 0.0f;
};
Rect RectFromPositionSize(float left, float top, float width, float height);
float RectWidth(const Rect& r);
float RectHeight(const Rect& r);
