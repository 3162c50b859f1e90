// The strongest pitch of a block of samples, for tests of what a sound sounds like: the
// loudest of the pitches from a lowest to a highest in fixed steps, each measured by
// Goertzel's recurrence over the block as given (window it first when it does not repeat).
#pragma once
#include <cmath>
#include <cstddef>

namespace QelTest {

template <typename Sample>
double StrongestPitch(const Sample* samples, size_t count, double rate, double lowHz, double highHz, double stepHz)
{
    double best = -1, pitch = 0;
    for (double hz = lowHz; hz <= highHz; hz += stepHz) {
        const double c = 2.0 * std::cos(2.0 * 3.14159265358979323846 * hz / rate);
        double a = 0, b = 0;
        for (size_t i = 0; i < count; ++i) {
            const double y = double(samples[i]) + c * a - b;
            b = a;
            a = y;
        }
        const double power = a * a + b * b - c * a * b;
        if (power > best) {
            best = power;
            pitch = hz;
        }
    }
    return pitch;
}

} // namespace QelTest
