// What a damageable part does to the vehicle as its level rises. The part applies its
// effects with its level; an effect remembers what it applied so that the vehicle always
// carries exactly its share, whatever the order of the level changes.
#pragma once
#include <algorithm>

#include "game/components/DamageStateValues.h"


class DamageEffect {
public:
    DamageEffect() = default;
    DamageEffect(const DamageEffect&) = delete;
    DamageEffect& operator=(const DamageEffect&) = delete;
    virtual ~DamageEffect() = default;

    // restoring: the level comes from saved data, not from play.
    virtual void Apply(float level, bool restoring) = 0;
    virtual void ResetApplied() {}
    // Undoes the effect on the vehicle.
    virtual void Restore() {}
    virtual bool IsTunable() const { return Tunable != 0; }
    virtual void SetTunable(bool tunable) { Tunable = tunable ? 1 : 0; }
    virtual void SetIntensity(float x) { Intensity = std::min(std::max(x, 0.0f), 1.0f); }
    virtual float GetIntensity() const { return Intensity; }
    // The effect's share of the state record (most effects have none).
    virtual void SaveState(DamageStateValues& state) const {}
    // Values read whole and found sound: only bounds are left to keep.
    virtual void LoadState(DamageStateValues& state) {}
    void WriteState(NET::BitStream& stream) const { WriteStateRecord(*this, stream); }
    // False, changing nothing, when the stream is short or a value not finite.
    bool ReadState(NET::BitStream& stream) { return ReadStateRecord(*this, stream); }

    unsigned char Tunable = 0;
    float Intensity = 1.0f;
};
