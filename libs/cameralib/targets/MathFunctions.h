// Equation solvers behind the key-framed functions (a key segment's time curve is solved
// for its curve parameter) and the frame clean-up the camera blends use.
#pragma once
#include <cstdint>

#include "platform/engine/Math.h"

namespace cameralib {

// The parameter s in [0, 1] at which the Hermite time curve with end values t0, t1 and end
// slopes len0, len1 reaches t; 0 when no root lies in [0, 1].
float TimeToParameter(float t, float t0, float len0, float t1, float len1);

// The first of the n values in [0, 1]; 0 when there is none.
float PickUnitRoot(const float* values, uint32_t n);

// a·s² + b·s + c = 0. code: 0 complex pair (out = real part, imaginary part), 1 double
// root, 2 two roots, 3 linear (one root), 4 no equation (out[0] = the largest float).
void SolveQuadratic(float a, float b, float c, float out[2], int& code);

// s³ + a·s² + b·s + c = 0. A discriminant above 1e-10 means one real root in out[0] and a
// complex pair (real, imaginary) in out[1], out[2]; otherwise three real roots.
void SolveCubic(float a, float b, float c, float out[3], float& discriminant);

// Keeps the forward row's direction and rebuilds the up and right rows square to it.
void OrthonormalizeMatrix(ZUN::GMatrix& m);

} // namespace cameralib
