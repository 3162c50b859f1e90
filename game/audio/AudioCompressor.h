// The distance compressor of the vehicle sounds: when many cars are close to the listener
// their sounds are lowered together, cars within a few units get a boost back, and the
// focused car is never touched. One per game sound manager, 35 slots.
#pragma once
#include "game/audio/AudioConfig.h"

class CXR_SoundComponent;

class CXR_AudioCompressor {
public:
    static constexpr int kSlots = 35;

    CXR_AudioCompressor() { Reset(); }

    void SetProperties(const soundLib::AudioCompressorProperties& properties);
    // Into the first free slot; false when all 35 are taken.
    bool AddVehicleSound(CXR_SoundComponent* component);
    void Reset();
    // The sum of inverse distances from the listener of the cars that are not focused;
    // false when the compressor is off.
    bool Accumulate();
    // Each car's limiter attenuator from the sum.
    void Apply();

    float GetSum() const { return m_fSum; }
    // Tests set the sum to see Apply alone.
    void SetSum(float sum) { m_fSum = sum; }
    CXR_SoundComponent* GetSlot(int i) const { return m_slots[i]; }

private:
    CXR_SoundComponent* m_slots[kSlots];
    float m_fSum = 0.0f;
    bool m_bEnabled = true;
    float m_fLimiterTreshold = 0.2f;
    float m_fMinCompression = 0.4f;
    float m_fMaxCompression = 0.25f;
    float m_fLimitDistSlope = 12.0f;
    float m_fSlopeBoost = 0.5f;
    float m_fMinDistSlope = 4.0f;
};
