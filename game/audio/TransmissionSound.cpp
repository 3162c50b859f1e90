// The gearbox whine: road speed into pitch and gain, torque into their weights.
#include "game/audio/TransmissionSound.h"

#include <algorithm>
#include <cmath>

#include "game/audio/CarEngineSound.h"
#include "libs/soundlib/Sound.h"
#include "libs/soundlib/Sound3D.h"
#include "libs/soundlib/WaveForm.h"

bool DUN_TransmissionSound::AddWaveForm(CXR_WaveForm* waveForm)
{
    if (!waveForm) return false;
    // A wave form taken here belongs to this object, and DeleteWaveForms deletes it; a refused one
    // is left to the caller.
    for (CXR_WaveForm*& slot : waveForms) {
        if (slot) continue;
        slot = waveForm;
        waveForm->SetEnabled(true);
        return true;
    }
    return false;
}

CXR_WaveForm* DUN_TransmissionSound::GetWaveForm(int index) const
{
    return index >= 0 && index < kMaxWaveForms ? waveForms[index] : nullptr;
}

void DUN_TransmissionSound::DeleteWaveForms()
{
    for (CXR_WaveForm*& slot : waveForms) {
        delete slot;
        // Emptying the slot lets Destroy run again from the destructor after an explicit call
        // without deleting twice.
        slot = nullptr;
    }
}

void DUN_TransmissionSound::Destroy()
{
    // Without an owner Update returns at once, so nothing reads the engine after this.
    owner = nullptr;
    active = true;
    oscillatorActive = true;
    oscillatorPeriod = 1000;
    DeleteWaveForms();
}

void DUN_TransmissionSound::Update(uint32_t elapsedMs, const ZUN::GVector3& position, const ZUN::GVector3& velocity)
{
    if (!owner) return;
    const DUN_CarEngineSound& engine = *owner;
    const float t = engine.transmissionTorque;
    const bool braking = t < 0.0f;
    // The magnitude of the torque, scaled by the script's weight while braking: -50 with a weight
    // of 1.5 gives 75.
    const float q = braking ? negativeTorqueWeight * -t : t;
    float o = 0.0f;
    if (oscillatorActive) {
        // The phase counts milliseconds and restarts at 0 once past the period. The rpm then
        // pushes it further on each update: 5000 rpm with a divisor of 50 adds 100, so the waver
        // quickens with the engine.
        phase += float(elapsedMs);
        if (phase > float(oscillatorPeriod)) phase = 0.0f;
        // A divisor the script left at 0 would make the phase infinite: the rpm then adds nothing.
        if (rpmDivisor != 0) phase += engine.soundRpm / float(rpmDivisor);
        // 6.28 is about two pi, so one period makes one full swing between -1 and 1.
        o = oscillatorPeriod != 0 ? std::sin(phase / float(oscillatorPeriod) * 6.28f) : 0.0f;
    }
    for (CXR_WaveForm* waveForm : waveForms) {
        if (!waveForm) continue;
        waveForm->SetEnabled(active);
        const float v = oscillatorActive ? oscillatorAmplitude * o : 0.0f;
        waveForm->SetFreqInput(engine.vehicleSpeed);
        float w = 0.0f;
        if (braking) {
            // The minimum torque is expected to be negative, which makes the weight positive: q of
            // 75 against -150 gives 0.5. A zero limit gives weight 0 instead of a division by
            // zero.
            w = engine.minTorque != 0.0f ? -q / engine.minTorque : 0.0f;
            // The waver enters while braking alone, and before the clamp, so its swings are cut
            // off at 0 and 1.
            if (oscillatorActive) w += v;
        } else {
            w = engine.maxTorque != 0.0f ? q / engine.maxTorque : 0.0f;
        }
        w = std::clamp(w, 0.0f, 1.0f);
        waveForm->SetFreqWeightInput(w);
        waveForm->SetGainGlobalWeight(transmissionAttenuator);
        // In gear 0 the gain curve is read at speed 0, while the pitch still follows the road
        // speed.
        waveForm->SetGainInput(engine.gear != 0 ? engine.vehicleSpeed : 0.0f);
        waveForm->SetGainWeightInput(w);
        if (auto* placed = dynamic_cast<CXR_Sound3D*>(waveForm->GetSound())) {
            placed->SetPos(position);
            placed->SetVel(velocity);
            placed->Update(elapsedMs, false);
        }
        waveForm->Update(elapsedMs);
    }
}
