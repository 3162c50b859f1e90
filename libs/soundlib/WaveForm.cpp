// Wave forms: curve look-ups, weighting and the per-frame drive of their sound.
#include "libs/soundlib/WaveForm.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "libs/soundlib/Sound.h"
#include "platform/engine/Log.h"

// Turns two curve inputs into the volume and playback rate of one bound sound. Owners bind a
// sound, enable the wave form, feed its inputs and call Update once per frame. Update tests both
// inputs against their curves, looks up the values, blends in the weight inputs, clamps the
// results and hands them to the sound. The sound is borrowed: it is stopped here in several places
// but never released.
CXR_WaveForm::CXR_WaveForm(const char* name)
{
    ZUN_CHECK(!name || std::strlen(name) < 128, "CXR_WaveForm::CXR_WaveForm", "name too long");
}

CXR_WaveForm::~CXR_WaveForm() { sound = nullptr; }

void CXR_WaveForm::BindSound(CXR_Sound* boundSound, bool resetIndex)
{
    if (boundSound) {
        sound = boundSound;
        baseFrequency = boundSound->GetBaseFrequency();
        return;
    }
    if (sound) {
        // Copied before the pointer is cleared, so GetBaseFrequency still answers with the last
        // sound's rate afterwards.
        baseFrequency = sound->GetBaseFrequency();
        sound->Stop();
        sound = nullptr;
        if (resetIndex) soundIndex = -1;
    }
}

void CXR_WaveForm::SetEnabled(bool on)
{
    enabled = on;
    // Update returns early while disabled, so a playing sound has to be stopped here. Enabling
    // starts nothing by itself; the next Update does.
    if (!on && sound) sound->Stop();
}

void CXR_WaveForm::SetGainWeightInput(float value)
{
    ZUN_CHECK(value >= 0.0f, "CXR_WaveForm::SetGainWeightInput", "<0 input");
    gainWeightInput = value;
}

void CXR_WaveForm::SetFreqWeightInput(float value)
{
    ZUN_CHECK(value >= 0.0f, "CXR_WaveForm::SetFreqWeightInput", "<0 input");
    freqWeightInput = value;
}

void CXR_WaveForm::SetGainGlobalWeight(float value)
{
    ZUN_CHECK(value >= 0.0f && value <= 1.0f, "CXR_WaveForm::SetGainGlobalWeight", "out of range");
    gainGlobalWeight = value;
}

bool CXR_WaveForm::SetPoint(WaveFormPoint* points, int index, float input, float value, bool unchecked, bool unordered)
{
    if (unchecked) {
        // Still kept inside the curve: an index outside 0-6 would write past it.
        if (index < 0 || index >= kPointCount) return false;
        points[index] = {input, value};
        return true;
    }
    if (index < 0 || index >= kPointCount) return false;
    bool ordered;
    // Equal inputs count as ordered. A new curve has all inputs at 0, so ordered filling must run
    // from the last point down: point 1 at input 10 is refused while point 2 is still at 0.
    if (index == 0) ordered = input >= 0.0f && input <= points[1].input;
    else if (index == kPointCount - 1) ordered = input >= points[index - 1].input;
    else ordered = points[index - 1].input <= input && input <= points[index + 1].input;
    if (!ordered && !unordered) return false;
    points[index] = {input, value};
    return true;
}

bool CXR_WaveForm::SetFreqPoint(int index, float input, float value, bool unchecked, bool unordered)
{
    return SetPoint(freqPoints, index, input, value, unchecked, unordered);
}

bool CXR_WaveForm::SetGainPoint(int index, float input, float value, bool unchecked, bool unordered)
{
    return SetPoint(gainPoints, index, input, value, unchecked, unordered);
}

WaveFormPoint CXR_WaveForm::GetFreqPoint(int index) const
{
    ZUN_CHECK(index >= 0 && index < kPointCount, "CXR_WaveForm::GetFreqPoint", "out of range index");
    return index >= 0 && index < kPointCount ? freqPoints[index] : WaveFormPoint();
}

WaveFormPoint CXR_WaveForm::GetGainPoint(int index) const
{
    ZUN_CHECK(index >= 0 && index < kPointCount, "CXR_WaveForm::GetGainPoint", "out of range index");
    return index >= 0 && index < kPointCount ? gainPoints[index] : WaveFormPoint();
}

float CXR_WaveForm::CurveValue(const WaveFormPoint* points, float input)
{
    if (input <= points[0].input) return points[0].value;
    if (input >= points[kPointCount - 1].input) return points[kPointCount - 1].value;
    for (int i = 0; i + 1 < kPointCount; ++i) {
        const WaveFormPoint& a = points[i];
        const WaveFormPoint& b = points[i + 1];
        // The half-open test skips segments of zero width, so the division never sees 0. Between
        // (10, 0.2) and (20, 0.6), input 15 gives 0.2 + 0.5 * 0.4 = 0.4.
        if (a.input <= input && input < b.input) return a.value + (input - a.input) / (b.input - a.input) * (b.value - a.value);
    }
    return -1.0f;
}

bool CXR_WaveForm::InRange(const WaveFormPoint* points, float input, bool belowAllowed, bool aboveAllowed)
{
    if (input < points[0].input) return belowAllowed;
    if (input > points[kPointCount - 1].input) return aboveAllowed;
    return true;
}

float CXR_WaveForm::CalculateGain() const
{
    float r = 1.0f;
    // Below the adjuster the gain falls in proportion: input 0.2 with adjuster 0.5 gives 0.4.
    // Above it, or with an adjuster of 0, the factor stays 1.
    if (gainWeightAdjuster > 0.0f && gainWeightAdjuster >= gainWeightInput) r = gainWeightInput / gainWeightAdjuster;
    const float c = CurveValue(gainPoints, gainInput);
    return gainLimiter * r * c * gainGlobalWeight;
}

namespace {

float Weighted(float value, float weightInput, float weight, bool inverted)
{
    const float w = inverted ? 1.0f - weightInput : weightInput;
    // Only the share given by the weight follows the input. Value 0.8, input 0.5 and weight 0.4
    // give 0.16 + 0.48 = 0.64; weight 0 returns the value unchanged.
    return w * value * weight + (1.0f - weight) * value;
}

float FloorWeight(float w, float floor)
{
    if (floor <= 0.0f) return w;
    // Rescales what lies above the floor so that 1 stays 1: with floor 0.2, 0.6 becomes 0.4 / 0.8
    // = 0.5.
    return w < floor ? 0.0f : (w - floor) / (1.0f - floor);
}

} // namespace

void CXR_WaveForm::Update(uint32_t elapsedMs)
{
    if (!sound || !enabled) return;
    if (!InRange(gainPoints, gainInput, gainBelowAllowed, gainAboveAllowed) ||
        !InRange(freqPoints, freqInput, freqBelowAllowed, freqAboveAllowed)) {
        // One input outside its curve is enough to silence the sound. The stored gain and
        // frequency keep their last values.
        if (sound->IsPlaying()) sound->Stop();
        return;
    }
    const float g = CalculateGain();
    gain = g;
    const float curve = CurveValue(freqPoints, freqInput);
    const float f = std::trunc(std::clamp(curve, -1.0f, float(kMaxFrequency) * 100.0f));
    frequency = int(f);
    const float wg = FloorWeight(gainWeightInput, weightInputFloor);
    const float wf = FloorWeight(freqWeightInput, weightInputFloor);
    gain = Weighted(g, wg, gainWeight, invertGainWeight);
    // A curve below nothing (or not a number) is silence: a volume is never negative.
    if (!(gain > 0.0f)) gain = 0.0f;
    // Clamped before the cut to an integer, so that no curve value can overflow it.
    const float weighted = Weighted(f, wf, freqWeight, invertFreqWeight);
    // The limits apply after weighting: 150 becomes 200, 120000 becomes 99999, and a curve result
    // of -1 also ends at 200.
    frequency = weighted >= float(kMinFrequency) ? int(std::min(weighted, float(kMaxFrequency))) : kMinFrequency;
    if (!sound->IsPlaying()) {
        // Also restarts a sound that an earlier frame stopped for leaving its range.
        sound->Play();
        sound->SetLooping(true);
    }
    sound->SetGain(gain, false);
    sound->SetFreq(float(frequency));
    sound->Update(elapsedMs, false);
}
