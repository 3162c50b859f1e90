// The 39-key wave-form structure shared by the engine and turbine scripts.
#include "game/audio/WaveFormScript.h"

#include <cstddef>
#include <cstring>
#include <string>

#include "libs/iolib/RWStruct.h"
#include "libs/soundlib/WaveForm.h"

namespace WaveFormScript {

// Builds the key table on the first call and hands out the same object afterwards. Each entry ties
// a script key to a type and a byte offset in WaveFormRecord, so renaming a key here breaks
// existing scripts, while moving a record member does not, because its offset is recomputed.
const RWStructDescription& Description()
{
    // Static because the description below keeps a pointer to its fields, which must outlive this
    // call.
    static const auto table = [] {
        struct Table {
            RWFieldDescriptor fields[39];
        } t{};
        int n = 0;
        auto add = [&](const std::string& name, int32_t type, size_t offset) {
            RWFieldDescriptor& f = t.fields[n++];
            // The table starts zeroed and the copy stops one byte short, so every name keeps its
            // terminator; a longer name would be cut.
            std::strncpy(f.szName, name.c_str(), sizeof(f.szName) - 1);
            f.eType = type;
            f.iOffset = int32_t(offset);
            f.iCount = 1;
        };
        using F = RWFieldDescriptor;
        add("fFreqWeight", F::kFloat, offsetof(WaveFormRecord, freqWeight));
        add("iWaveFormSampleIndex", F::kInt, offsetof(WaveFormRecord, sampleIndex));
        add("iWaveFormLowFreqHold", F::kInt, offsetof(WaveFormRecord, lowFreqHold));
        add("iWaveFormLowGainHold", F::kInt, offsetof(WaveFormRecord, lowGainHold));
        add("bInvertedGainInput", F::kFlag, offsetof(WaveFormRecord, invertedGainInput));
        add("bInvertedFreqInput", F::kFlag, offsetof(WaveFormRecord, invertedFreqInput));
        add("iUsage", F::kInt, offsetof(WaveFormRecord, usage));
        // X and Y alternate in one float array while the key names count from 1: p = 2 gives
        // "fWaveFormFreqPoint3Y" at freqPoints[5], 20 bytes past the array's start.
        for (int p = 0; p < 7; ++p) {
            const std::string point = "fWaveFormFreqPoint" + std::to_string(p + 1);
            add(point + "X", F::kFloat, offsetof(WaveFormRecord, freqPoints) + size_t(2 * p) * sizeof(float));
            add(point + "Y", F::kFloat, offsetof(WaveFormRecord, freqPoints) + size_t(2 * p + 1) * sizeof(float));
        }
        add("fGainWeight", F::kFloat, offsetof(WaveFormRecord, gainWeight));
        add("fGainWeightBias", F::kFloat, offsetof(WaveFormRecord, gainWeightBias));
        for (int p = 0; p < 7; ++p) {
            const std::string point = "fWaveFormGainPoint" + std::to_string(p + 1);
            add(point + "X", F::kFloat, offsetof(WaveFormRecord, gainPoints) + size_t(2 * p) * sizeof(float));
            add(point + "Y", F::kFloat, offsetof(WaveFormRecord, gainPoints) + size_t(2 * p + 1) * sizeof(float));
        }
        add("iWaveFormHighFreqHold", F::kInt, offsetof(WaveFormRecord, highFreqHold));
        add("iWaveFormHighGainHold", F::kInt, offsetof(WaveFormRecord, highGainHold));
        return t;
    }();
    // The 39 has to equal both the array size above and the number of add calls: 7 keys, 14
    // frequency values, 2 gain weights, 14 gain values and 2 holds.
    static const RWStructDescription description = {int32_t(sizeof(WaveFormRecord)), 39, table.fields};
    return description;
}

// Does not clear the record first; a caller that wants defaults for absent keys must pass a fresh
// one.
void Read(CRWStruct& reader, int slot, WaveFormRecord& record) { reader.Read(slot, &record, Description()); }

void Apply(const WaveFormRecord& record, CXR_WaveForm& waveForm, bool enabled, bool withFloor)
{
    waveForm.SetEnabled(enabled);
    waveForm.SetFreqWeight(record.freqWeight);
    waveForm.SetGainWeight(record.gainWeight);
    // The record's hold integers are reduced to flags: any nonzero number, negative ones included,
    // allows input beyond that end of the curve.
    waveForm.freqBelowAllowed = record.lowFreqHold != 0;
    waveForm.gainBelowAllowed = record.lowGainHold != 0;
    waveForm.freqAboveAllowed = record.highFreqHold != 0;
    waveForm.gainAboveAllowed = record.highGainHold != 0;
    waveForm.soundIndex = record.sampleIndex;
    waveForm.invertGainWeight = record.invertedGainInput != 0;
    waveForm.invertFreqWeight = record.invertedFreqInput != 0;
    waveForm.usage = record.usage;
    // Without the floor, the wave form keeps whatever floor it already had, and the record's bias
    // goes unused.
    if (withFloor) waveForm.weightInputFloor = record.gainWeightBias;
    for (int p = CXR_WaveForm::kPointCount - 1; p >= 0; --p) {
        waveForm.SetFreqPoint(p, record.freqPoints[2 * p], record.freqPoints[2 * p + 1], true, false);
        waveForm.SetGainPoint(p, record.gainPoints[2 * p], record.gainPoints[2 * p + 1], true, false);
    }
}

// Call it once per wave form, after Apply: the result overwrites the factors, so a second call
// would multiply frequencies by the base again.
void RescaleFrequencyPoints(CXR_WaveForm& waveForm, float base)
{
    for (int p = CXR_WaveForm::kPointCount - 1; p >= 0; --p) {
        const WaveFormPoint point = waveForm.GetFreqPoint(p);
        const float scaled = base * point.value;
        // With a base of 22050, a factor of 1.5 gives 33075, while a factor of 3 gives 66150 and
        // is held at 44100. A NaN factor fails the comparison and also ends at the cap. The
        // point's input is passed back unchanged.
        waveForm.SetFreqPoint(p, point.input, scaled < base * 2.0f ? scaled : base * 2.0f, true, false);
    }
}

// The caller owns the returned wave form. Members are carried over one by one, so a value newly
// set in Apply has to be added here too or copies will lack it.
CXR_WaveForm* Copy(const CXR_WaveForm& source, const char* name)
{
    auto* copy = new CXR_WaveForm(name);
    copy->SetEnabled(source.IsEnabled());
    copy->invertFreqWeight = source.invertFreqWeight;
    copy->invertGainWeight = source.invertGainWeight;
    for (int p = CXR_WaveForm::kPointCount - 1; p >= 0; --p) {
        const WaveFormPoint gain = source.GetGainPoint(p);
        const WaveFormPoint freq = source.GetFreqPoint(p);
        copy->SetGainPoint(p, gain.input, gain.value, true, false);
        copy->SetFreqPoint(p, freq.input, freq.value, true, false);
    }
    copy->SetFreqWeight(source.GetFreqWeight());
    // Apply never sets this global weight, so it is carried over from whatever the source was
    // given elsewhere.
    copy->SetGainGlobalWeight(source.GetGainGlobalWeight());
    copy->SetGainWeight(source.GetGainWeight());
    copy->freqBelowAllowed = source.freqBelowAllowed;
    copy->freqAboveAllowed = source.freqAboveAllowed;
    copy->gainBelowAllowed = source.gainBelowAllowed;
    copy->gainAboveAllowed = source.gainAboveAllowed;
    copy->soundIndex = source.soundIndex;
    copy->usage = source.usage;
    return copy;
}

} // namespace WaveFormScript
