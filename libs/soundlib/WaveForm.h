// A wave form: two 7-point curves that turn two inputs (engine speed, load, wheel slip ...)
// into the gain and the playback frequency of one looping sound, with weights that blend in
// secondary inputs and range rules that silence the sound when an input leaves its curve.
#pragma once
#include <cstdint>

class CXR_Sound;

struct WaveFormPoint {
    float input = 0.0f;
    float value = 0.0f;
};

class CXR_WaveForm {
public:
    static constexpr int kPointCount = 7;
    static constexpr int kMinFrequency = 200;
    static constexpr int kMaxFrequency = 99999;

    explicit CXR_WaveForm(const char* name);
    // Forgets the sound without stopping it: its owner stops and releases it.
    ~CXR_WaveForm();

    void BindSound(CXR_Sound* boundSound, bool resetIndex);
    void SetEnabled(bool on);
    void SetGainInput(float value) { gainInput = value; }
    void SetFreqInput(float value) { freqInput = value; }
    void SetGainWeightInput(float value);
    void SetFreqWeightInput(float value);
    void SetGainWeight(float value) { gainWeight = value; }
    void SetFreqWeight(float value) { freqWeight = value; }
    void SetGainWeightAdjuster(float value) { gainWeightAdjuster = value; }
    void SetGainLimiter(float value) { gainLimiter = value; }
    void SetGainGlobalWeight(float value);
    float GetGainWeight() const { return gainWeight; }
    float GetFreqWeight() const { return freqWeight; }
    float GetGainGlobalWeight() const { return gainGlobalWeight; }
    // The rate the frequency points scale from: the bound sound's, or the last one bound.
    int GetBaseFrequency() const { return baseFrequency; }
    float GetGainInput() const { return gainInput; }
    float GetFreqInput() const { return freqInput; }
    float GetGainWeightInput() const { return gainWeightInput; }
    float GetFreqWeightInput() const { return freqWeightInput; }
    // Sets one point; false for an index above 6 or (unless `unordered`) an input out of order
    // with its neighbours. `unchecked` stores without any test.
    bool SetFreqPoint(int index, float input, float value, bool unchecked, bool unordered);
    bool SetGainPoint(int index, float input, float value, bool unchecked, bool unordered);
    WaveFormPoint GetFreqPoint(int index) const;
    WaveFormPoint GetGainPoint(int index) const;
    float CalculateGain() const;
    void Update(uint32_t elapsedMs);

    float GetGain() const { return gain; }
    int GetFrequency() const { return frequency; }
    CXR_Sound* GetSound() const { return sound; }
    bool IsEnabled() const { return enabled; }

    // A curve's value at an input: the end values outside, linear between points; -1 when no
    // segment holds the input (points out of order).
    static float CurveValue(const WaveFormPoint* points, float input);

    // Written by the owner from its script data.
    int soundIndex = -1;
    bool freqBelowAllowed = false;
    bool freqAboveAllowed = false;
    bool gainBelowAllowed = false;
    bool gainAboveAllowed = false;
    bool invertFreqWeight = false;
    bool invertGainWeight = false;
    int usage = 0; // 0 engine, 1 exhaust: which view attenuator of the engine sound applies
    float weightInputFloor = 0.0f;

private:
    static bool SetPoint(WaveFormPoint* points, int index, float input, float value, bool unchecked, bool unordered);
    static bool InRange(const WaveFormPoint* points, float input, bool belowAllowed, bool aboveAllowed);

    WaveFormPoint freqPoints[kPointCount];
    WaveFormPoint gainPoints[kPointCount];
    float gain = 0.0f;
    int frequency = 22050;
    int baseFrequency = 22050;
    float gainInput = 0.0f;
    float freqInput = 0.0f;
    float gainWeightInput = 0.0f;
    float freqWeightInput = 0.0f;
    float gainWeight = 0.0f;
    float freqWeight = 0.0f;
    float gainWeightAdjuster = 0.0f;
    float gainLimiter = 1.0f;
    CXR_Sound* sound = nullptr;
    bool enabled = false;
    float gainGlobalWeight = 1.0f;
};
