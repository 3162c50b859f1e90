/*
 * Solves the polynomials behind key-frame timing and squares up matrices. TimeToParameter writes a
 * segment's time as a cubic in the curve parameter, hands it to SolveCubic or, when the cubic term
 * vanishes, to SolveQuadratic, and lets PickUnitRoot choose the root inside [0, 1]. The solvers
 * report through a code or the discriminant's sign whether their outputs are real roots or the
 * parts of a complex pair, so callers must check that before using them.
 */
#include "libs/cameralib/targets/MathFunctions.h"

#include <cfloat>
#include <cmath>
#include <complex>

namespace cameralib {

namespace {

constexpr float kTiny = 1e-10f;
constexpr float kSmall = 1e-6f;
constexpr float kThird = 1.0f / 3.0f;
constexpr float kTwoOver27 = 2.0f / 27.0f;
const float kSqrt3 = static_cast<float>(std::sqrt(3.0));

float SignedCubeRoot(float x)
{
    // std::pow gives NaN for a negative base with a fractional exponent, so the sign is put back
    // afterwards.
    float r = std::pow(std::fabs(x), kThird);
    return std::copysign(r, x);
}

// One Newton step on the monic cubic, worked in double.
float NewtonStep(float s, float a, float b, float c)
{
    double sd = s;
    double f = ((sd + a) * sd + b) * sd + c;
    double fp = (3.0 * sd + 2.0 * a) * sd + b;
    return static_cast<float>(sd - f / fp);
}

float Derivative(float s, float a, float b) { return static_cast<float>((3.0 * s + 2.0 * a) * s + b); }

// Refines one root of a conjugate pair with two Newton steps; the other root is its mirror image
// and needs no work.
void ComplexNewton(float& re, float& im, float a, float b, float c)
{
    std::complex<float> z(re, im);
    for (int i = 0; i < 2; ++i) {
        std::complex<float> f = ((z + a) * z + b) * z + c;
        std::complex<float> fp = (3.0f * z + 2.0f * a) * z + b;
        z = z - f / fp;
    }
    re = z.real();
    im = z.imag();
}

} // namespace

// The first fitting root wins, so the order of the array matters: {-0.3, 0.4, 0.9} gives 0.4.
// Without a fit the result is 0, the start of the segment.
float PickUnitRoot(const float* values, uint32_t n)
{
    for (uint32_t i = 0; i < n; ++i)
        if (values[i] >= 0.0f && values[i] <= 1.0f) return values[i];
    return 0.0f;
}

// The code says how to read out: 0 is a complex pair as real and imaginary part, 1 a double root,
// 2 two real roots, 3 the single root of a linear equation in out[0], and 4 no usable root.
void SolveQuadratic(float a, float b, float c, float out[2], int& code)
{
    if (a == 0.0f) {
        out[1] = 0.0f;
        if (b != 0.0f) {
            out[0] = -c / b;
            code = 3;
        } else {
            out[0] = FLT_MAX;
            code = 4;
        }
        return;
    }
    double disc = double(b) * b - 4.0 * double(a) * c;
    constexpr double kEdge = 2.384185791015625e-7; // 2^-22
    if (disc > kEdge) {
        double g = std::sqrt(disc);
        // Giving g the sign of b makes the sum below add magnitudes, which avoids cancellation and
        // keeps q away from 0. For x^2 - 5x + 6, g = -1 and q = 3, so the roots are 3 and 6 / 3 =
        // 2.
        if (b < 0.0f) g = -g;
        float q = static_cast<float>(-0.5 * (b + g));
        out[0] = q / a;
        out[1] = c / q;
        code = 2;
    } else if (std::fabs(disc) <= kEdge) {
        out[0] = out[1] = -b / (2.0f * a);
        code = 1;
    } else {
        float h = 0.5f / a;
        out[0] = -b * h;
        out[1] = static_cast<float>(std::sqrt(-disc)) * h;
        code = 0;
    }
}

// Solves x^3 + ax^2 + bx + c = 0. A positive discriminant means one real root in out[0] and a
// complex pair with real part out[1] and imaginary part out[2]; zero or negative means that all
// three outputs are real roots.
void SolveCubic(float a, float b, float c, float out[3], float& discriminant)
{
    out[0] = out[1] = out[2] = 0.0f;
    if (b == 0.0f && c == 0.0f) {
        out[0] = -a;
        discriminant = 0.0f;
        return;
    }
    float a2 = a * a;
    // Substituting x = y - a/3 removes the square term and leaves y^3 + 3py + 2q = 0. The shift is
    // taken off again from each root below.
    float p = (b - a2 * kThird) * kThird;
    float q = ((a2 * kTwoOver27 - b * kThird) * a + c) * 0.5f;
    float shift = a * kThird;
    float d = p * p * p + q * q;
    discriminant = d;
    if (d > kTiny) {
        float root = std::sqrt(d);
        float u = root - q, v = -q - root;
        float A = SignedCubeRoot(u), B = SignedCubeRoot(v);
        out[0] = (A + B) - shift;
        out[1] = (A + B) * -0.5f - shift;
        out[2] = std::fabs(A - B) * (kSqrt3 * 0.5f);
        // When u or v is close to 0 it came from subtracting nearly equal numbers and has lost
        // digits, so the roots are polished on the original cubic.
        if (std::fabs(u) <= kSmall || std::fabs(v) <= kSmall) {
            out[0] = NewtonStep(NewtonStep(out[0], a, b, c), a, b, c);
            ComplexNewton(out[1], out[2], a, b, c);
        }
    } else if (std::fabs(d) <= kTiny) {
        discriminant = 0.0f;
        // Two roots coincide here. For x^3 - 3x + 2, p = -1 and q = 1, so A = -1 and the roots are
        // -2, 1 and 1.
        float A = SignedCubeRoot(-q);
        out[0] = 2.0f * A - shift;
        out[1] = out[2] = -A - shift;
        if (std::fabs(q) <= kSmall) {
            float s = out[0];
            for (int i = 0; i < 2; ++i) {
                // A vanishing slope means the three roots have merged at -a/3, and a Newton step
                // would divide by almost nothing.
                if (std::fabs(Derivative(s, a, b)) <= kTiny) {
                    out[0] = out[1] = out[2] = -a / 3.0f;
                    return;
                }
                s = NewtonStep(s, a, b, c);
            }
            out[0] = s;
            // The roots add up to -a, so the equal pair follows from the refined single root.
            out[1] = out[2] = -(s + a) * 0.5f;
        }
    } else {
        float w = std::sqrt(std::fabs(p) * std::fabs(p) * std::fabs(p));
        // A negative d means q^2 < |p|^3, which keeps the argument inside the range of acos. For
        // x^3 - 7x + 6 the three outputs are 2, -3 and 1, so they are not sorted.
        float theta = std::acos(-q / w) * kThird;
        float m = std::pow(w, kThird);
        float C = std::cos(theta) * m;
        float S = m * kSqrt3 * std::sin(theta);
        out[0] = 2.0f * C - shift;
        out[1] = -C - S - shift;
        out[2] = S - C - shift;
        if (w <= kSmall || out[0] <= kSmall || out[1] <= kSmall || out[2] <= kSmall)
            for (int i = 0; i < 3; ++i) out[i] = NewtonStep(NewtonStep(out[i], a, b, c), a, b, c);
    }
}

float TimeToParameter(float t, float t0, float len0, float t1, float len1)
{
    // Time along the segment is t0 + len0 s + d2 s^2 + d3 s^3, which reaches t1 at s = 1; the root
    // s of this minus t is wanted. With both lengths equal to t1 - t0, d2 and d3 vanish and s is
    // simply the linear fraction.
    float d3 = 2.0f * t0 + len0 - 2.0f * t1 + len1;
    float d2 = 3.0f * t1 - (3.0f * t0 + 2.0f * len0) - len1;
    float e = t0 - t;
    if (std::fabs(d3) < 1e-7f) {
        float roots[2];
        int code = 4;
        SolveQuadratic(d2, len0, e, roots, code);
        switch (code) {
        case 0:
            // A complex pair with a negligible imaginary part is taken as a real double root that
            // rounding pushed off the axis.
            return std::fabs(roots[1]) < kSmall ? PickUnitRoot(roots, 1) : 0.0f;
        case 1:
        case 2:
            return PickUnitRoot(roots, 2);
        case 3:
            return PickUnitRoot(roots, 1);
        default:
            return 0.0f;
        }
    }
    float roots[3];
    float disc = 0.0f;
    // SolveCubic expects a leading coefficient of 1, hence the division by d3, which the test
    // above has kept away from 0.
    SolveCubic(static_cast<float>(double(d2) / d3), static_cast<float>(double(len0) / d3),
               static_cast<float>(double(e) / d3), roots, disc);
    if (disc <= kTiny) return PickUnitRoot(roots, 3);
    float candidates[2] = {roots[0], roots[1]};
    // The true real root is tried first; the pair's real part joins in only when its imaginary
    // part is negligible.
    return PickUnitRoot(candidates, std::fabs(roots[2]) < kSmall ? 2 : 1);
}

void OrthonormalizeMatrix(ZUN::GMatrix& m)
{
    ZUN::GVector3 f{m(2, 0), m(2, 1), m(2, 2)};
    ZUN::GVector3 r{m(0, 0), m(0, 1), m(0, 2)};
    // Axis 2 keeps its direction and axis 0 only helps to find axis 1, so any skew is taken out of
    // axes 0 and 1. The last cross product needs no normalising, because u and f are already
    // perpendicular unit vectors.
    f.Normalize();
    ZUN::GVector3 u;
    f.Cross(u, r);
    u.Normalize();
    u.Cross(r, f);
    m(0, 0) = r.x, m(0, 1) = r.y, m(0, 2) = r.z;
    m(1, 0) = u.x, m(1, 1) = u.y, m(1, 2) = u.z;
    m(2, 0) = f.x, m(2, 1) = f.y, m(2, 2) = f.z;
}

} // namespace cameralib
