// The distance compressor's sum and attenuators.
#include "game/audio/AudioCompressor.h"

#include <cmath>

#include "game/audio/SoundComponent.h"
#include "libs/soundlib/AudioManager.h"
#include "platform/engine/SoundManager.h"

namespace {

// From the engine's listener to the car; the listener at the origin when there is none.
float DistanceToListener(const CXR_SoundComponent* component)
{
    const float* car = component->GetInput()->GetTransform()->position;
    float ear[3] = {0, 0, 0};
    if (const ZUN::CSoundListener* listener = CXR_AudioManager::GetListener()) {
        const float* p = listener->GetPosition();
        ear[0] = p[0];
        ear[1] = p[1];
        ear[2] = p[2];
    }
    const float dx = car[0] - ear[0], dy = car[1] - ear[1], dz = car[2] - ear[2];
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

} // namespace

void CXR_AudioCompressor::SetProperties(const soundLib::AudioCompressorProperties& p)
{
    m_bEnabled = p.m_bEnabled;
    m_fLimiterTreshold = p.m_fLimiterTreshold;
    m_fMinCompression = p.m_fMinCompression;
    m_fMaxCompression = p.m_fMaxCompression;
    m_fLimitDistSlope = p.m_fLimitDistSlope;
    m_fSlopeBoost = p.m_fSlopeBoost;
    m_fMinDistSlope = p.m_fMinDistSlope;
}

// Takes the first free slot and answers false when all are taken. Duplicates aren't looked for: a
// component added twice counts twice in the sum.
bool CXR_AudioCompressor::AddVehicleSound(CXR_SoundComponent* component)
{
    for (CXR_SoundComponent*& slot : m_slots)
        if (!slot) {
            slot = component;
            return true;
        }
    return false;
}

// Only forgets the pointers; the components belong to others.
void CXR_AudioCompressor::Reset()
{
    for (CXR_SoundComponent*& slot : m_slots) slot = nullptr;
}

// Must run before Apply, which reads the sum. Cars at distances 2 and 4 give 1/2 + 1/4 = 0.75, so
// near cars weigh most; highlighted ones are left out.
bool CXR_AudioCompressor::Accumulate()
{
    if (!m_bEnabled) return false;
    m_fSum = 0.0f;
    for (const CXR_SoundComponent* slot : m_slots) {
        if (!slot || slot->m_bIsHighlighted) continue;
        const float d = DistanceToListener(slot);
        // A car exactly at the listener is skipped, as it would divide by zero.
        if (d > 0.0f) m_fSum += 1.0f / d;
    }
    return true;
}

void CXR_AudioCompressor::Apply()
{
    if (!m_bEnabled) {
        for (CXR_SoundComponent* slot : m_slots)
            if (slot) slot->m_fLimiterAttenuator = 1.0f;
        return;
    }
    float base = m_fMinCompression;
    // A threshold of 0.6 with a sum of 0.75 gives 0.8. The minimum compression is the upper bound
    // of this gain and the maximum compression the lower.
    if (!(m_fLimiterTreshold > m_fSum)) {
        base = m_fLimiterTreshold / m_fSum;
        if (base < m_fMaxCompression) base = m_fMaxCompression;
        if (base > m_fMinCompression) base = m_fMinCompression;
    }
    for (CXR_SoundComponent* slot : m_slots) {
        if (!slot) continue;
        if (slot->m_bIsHighlighted) {
            slot->m_fLimiterAttenuator = 1.0f;
            continue;
        }
        const float d = DistanceToListener(slot);
        float boost = 0.0f;
        // With a near distance of 10 and a far one of 50, a car at 30 gets half the boost.
        if (d <= m_fLimitDistSlope) {
            // Full boost within the near distance, falling to none at the far one.
            const float t =
                d <= m_fMinDistSlope ? 1.0f : 1.0f - (d - m_fMinDistSlope) / (m_fLimitDistSlope - m_fMinDistSlope);
            boost = m_fSlopeBoost * t;
        }
        // Keeps the result at 1 or below: a base of 0.9 with a boost of 0.3 ends at 1.0, not 1.2.
        if (base + boost > 1.0f) boost = 1.0f - base;
        slot->m_fLimiterAttenuator = base + boost;
    }
}
