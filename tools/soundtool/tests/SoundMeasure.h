// Measures the tests take of a sound: its strongest pitch, its steps and its loudness.
#pragma once
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "cmake/TestPitch.h"

namespace SoundMeasure {

// The strongest pitch between lowHz and highHz of a sound that repeats over its length: the
// loudest of its whole-period frequencies (a DFT bin of the whole sound each).
inline double StrongestPitch(const std::vector<int16_t>& s, double rate, double lowHz, double highHz)
{
    const double bin = rate / double(s.size());
    return QelTest::StrongestPitch(s.data(), s.size(), rate, std::ceil(lowHz / bin) * bin, highHz, bin);
}

inline int Step(int16_t a, int16_t b) { return std::abs(int(a) - int(b)); }

// The steps between neighbouring samples, the loop's seam (last to first) not among them.
inline std::vector<int> Steps(const std::vector<int16_t>& s)
{
    std::vector<int> steps;
    for (size_t i = 1; i < s.size(); ++i) steps.push_back(Step(s[i - 1], s[i]));
    return steps;
}

inline int MedianStep(const std::vector<int16_t>& s)
{
    std::vector<int> steps = Steps(s);
    std::nth_element(steps.begin(), steps.begin() + long(steps.size() / 2), steps.end());
    return steps[steps.size() / 2];
}

inline int LargestStep(const std::vector<int16_t>& s)
{
    const std::vector<int> steps = Steps(s);
    return *std::max_element(steps.begin(), steps.end());
}

// Root mean square over full scale.
inline double Rms(const std::vector<int16_t>& s)
{
    double sum = 0;
    for (const int16_t v : s) sum += double(v) * v;
    return s.empty() ? 0.0 : std::sqrt(sum / double(s.size())) / 32768.0;
}

} // namespace SoundMeasure
