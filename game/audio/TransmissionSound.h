// The gearbox whine of a car: up to four looping samples driven as wave forms by the road
// speed and the engine's torque, with an oscillator that makes the whine waver while the
// engine brakes. The engine sound makes it from its script and updates it for the focused car.
#pragma once
#include <cstdint>

#include "platform/engine/Math.h"

class CXR_WaveForm;
class DUN_CarEngineSound;

class DUN_TransmissionSound {
public:
    static constexpr int kMaxWaveForms = 4;

    explicit DUN_TransmissionSound(DUN_CarEngineSound* owner) : owner(owner) {}
    ~DUN_TransmissionSound() { Destroy(); }
    DUN_TransmissionSound(const DUN_TransmissionSound&) = delete;
    DUN_TransmissionSound& operator=(const DUN_TransmissionSound&) = delete;

    // Stored as given (a period outside 1 to 10000 ms, weights or amplitudes outside [0, 10]
    // or a divisor at or below 0 are the script's mistakes, kept as they are).
    void SetOscillatorPeriod(int ms) { oscillatorPeriod = ms; }
    void SetNegativeTorqueWeight(float w) { negativeTorqueWeight = w; }
    void SetOscillatorAmplitude(float a) { oscillatorAmplitude = a; }
    void SetRPMDivisor(int d) { rpmDivisor = d; }
    // Takes the wave form into the first free slot and enables it; false for none or when
    // four are held.
    bool AddWaveForm(CXR_WaveForm* waveForm);
    // Null for an index outside 0 to 3.
    CXR_WaveForm* GetWaveForm(int index) const;
    void DeleteWaveForms();
    // One frame of the focused car.
    void Update(uint32_t elapsedMs, const ZUN::GVector3& position, const ZUN::GVector3& velocity);
    // Forgets the owner, the settings back to their defaults, the wave forms deleted.
    void Destroy();

    DUN_CarEngineSound* owner = nullptr;
    bool active = true;
    bool oscillatorActive = true;
    int oscillatorPeriod = 1000; // ms
    float negativeTorqueWeight = 1.0f;
    float oscillatorAmplitude = 1.0f;
    int rpmDivisor = 50;
    CXR_WaveForm* waveForms[kMaxWaveForms] = {};
    float phase = 0.0f;
    float transmissionAttenuator = 1.0f; // the engine's transmission view gain
};
