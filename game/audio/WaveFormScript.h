// The wave-form structure of the engine and turbine scripts (39 keys): which sample a
// looping sound plays and the two curves that turn the engine's or the turbo's state into
// its gain and pitch. One record is read after another into the same place, so a key a
// later structure leaves out keeps the value of the one before.
#pragma once
#include <cstdint>

struct RWStructDescription;
class CRWStruct;
class CXR_WaveForm;

struct WaveFormRecord {
    float freqWeight = 0.0f;
    int32_t sampleIndex = -1; // template of the script's sound library, -1 none
    int32_t lowFreqHold = 0;
    int32_t lowGainHold = 0;
    uint8_t invertedGainInput = 0;
    uint8_t invertedFreqInput = 0;
    int32_t usage = 0; // 0 engine, 1 exhaust
    float freqPoints[14] = {}; // X, Y of points 1 to 7; Y a factor of the sample's own rate
    float gainWeight = 0.0f;
    float gainWeightBias = 0.0f;
    float gainPoints[14] = {};
    int32_t highFreqHold = 0;
    int32_t highGainHold = 0;
};

namespace WaveFormScript {

const RWStructDescription& Description();
// Reads the next wave-form structure of the slot into the record.
void Read(CRWStruct& reader, int slot, WaveFormRecord& record);
// Gives the wave form the record's values: enabled as asked, weights, holds, sample, invert
// flags, usage, the input floor when `withFloor`, and the points from the last to the first.
void Apply(const WaveFormRecord& record, CXR_WaveForm& waveForm, bool enabled, bool withFloor);
// The frequency points' factors become frequencies of the bound sample (`base` Hz), at
// most twice its rate.
void RescaleFrequencyPoints(CXR_WaveForm& waveForm, float base);
// A copy of a wave form's script values and points under a new name; no sound bound, and
// the input floor left at 0.
CXR_WaveForm* Copy(const CXR_WaveForm& source, const char* name);

} // namespace WaveFormScript
