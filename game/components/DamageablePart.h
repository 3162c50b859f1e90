// One damageable part of a vehicle (engine, gearbox, a light, a panel...): its level grows
// by what its cause yields, and its effects follow the level.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/components/DamageConditions.h"
#include "game/components/DamageEffect.h"
#include "libs/genericlib/Metadata.h"
#include "libs/genericlib/ObjectId.h"

class DamageablePart {
public:
    enum Decay : int32_t { kStep = 0, kLinear = 1 };

    DamageablePart(const DamageConditionHost* component, std::string_view key, std::string_view area);
    DamageablePart(const DamageablePart&) = delete;
    DamageablePart& operator=(const DamageablePart&) = delete;
    virtual ~DamageablePart();
    virtual void WriteState(NET::BitStream& stream) const { WriteStateRecord(*this, stream); }
    // Read whole first: a short stream or a value not finite changes nothing.
    virtual bool ReadState(NET::BitStream& stream) { return ReadStateRecord(*this, stream); }
    // Level, previous level, the cause's state, each effect's state.
    void SaveState(DamageStateValues& state) const;
    // Levels held to [0, 1].
    void LoadState(DamageStateValues& state);

    void Update(float dt);
    void ApplyEffects(bool restoring);
    void Reset(bool restore);
    // Damage restored from saved data: every effect is undone, then applied with the level.
    void SetLevel(float level);
    void SetEffectsIntensity(float x);
    // Appends unless the same effect is there already; takes ownership either way.
    void AddEffect(std::unique_ptr<DamageEffect> effect);
    void SetCause(GenericFunctionPtr cause) { m_cause = std::move(cause); }

    float GetLevel() const { return Level; }
    float GetPreviousLevel() const { return PreviousLevel; }
    const ZUN::CObjectId& GetID() const { return ID; }
    const ZUN::CObjectId& GetArea() const { return Area; }
    GenericFunction* GetCause() const { return m_cause.get(); }
    size_t GetEffectCount() const { return m_effects.size(); }
    DamageEffect* GetEffect(size_t i) const { return i < m_effects.size() ? m_effects[i].get() : nullptr; }

    ZUN::CObjectId ID;
    ZUN::CObjectId Area;
    std::string RepairPartName;
    int32_t RepairPartID = 0;
    float Level = 0.0f;
    float PreviousLevel = 0.0f;
    int32_t DecayFunction = kLinear;
    unsigned char Blocked = 0;
    unsigned char SkipMultiplier = 0;

    ZUN_METADATA_DECLARE(DamageablePart);

private:
    void SetLevelClamped(float x);

    const DamageConditionHost* m_pComponent;
    GenericFunctionPtr m_cause;
    std::vector<std::unique_ptr<DamageEffect>> m_effects;
};
