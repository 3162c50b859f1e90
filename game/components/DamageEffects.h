// The effect kinds: gradual ones move a vehicle factor so that it always carries amount ×
// level of damage; threshold ones act once the part is practically gone; lights and glass
// break on the damage component.
#pragma once
#include <cstdint>

#include "game/components/DamageEffect.h"

// The vehicle values the effects move. The race vehicle's physics answers them.
class DamageEffectTarget {
public:
    enum Factor { kEnginePower, kTurboEfficiency, kBrakePower, kSpringStiffness, kDamperCompression };
    virtual ~DamageEffectTarget() = default;
    // 1 when intact; wheel only for springs and dampers (FL 0, RL 1, FR 2, RR 3).
    virtual float GetFactor(Factor factor, int wheel) const = 0;
    virtual void SetFactor(Factor factor, int wheel, float value) = 0;
    virtual bool HasTurbo() const = 0;
    // 0 when intact; not clamped.
    virtual float GetGearEngage() const = 0;
    virtual void SetGearEngage(float value) = 0;
    // Signed; 0 when intact.
    virtual float GetSteeringOffset() const = 0;
    virtual void SetSteeringOffset(float value) = 0;
    virtual float GetMaxSteeringOffset() const = 0;
    virtual float GetSteeringInput() const = 0;
    // From the vehicle's own seed, so replays draw the same.
    virtual float RandomUnitFloat() = 0;
    virtual int GetGearCount() const = 0;
    virtual int GetTransmissionGearCount() const = 0;
    // 0 clears the limit; kept in 3 bits.
    virtual void SetTopGearLimit(int gear) = 0;
    // The vehicle's detachable panel whose body record has that id: hung on its joint in
    // the world; freed from its joint (or, restoring, gone for good: a state in which it
    // had come off); back on the car and out of the world; counted as on the car again
    // after it was lost, so that enabling acts on it. A vehicle without that panel (or
    // without panels at all) ignores them.
    virtual void EnableDetachablePart(uint64_t id) {}
    virtual void DetachPart(uint64_t id, bool restoring) {}
    virtual void ResetDetachablePart(uint64_t id) {}
    virtual void MarkDetachablePartPending(uint64_t id) {}
};

// Where lights and glasses break: the damage component.
class DamageBreakTarget {
public:
    virtual ~DamageBreakTarget() = default;
    virtual void BreakLight(int index, bool changed) = 0;
    virtual void BreakGlass(int index, float level, bool changed) = 0;
};

class GradualDamageEffect : public DamageEffect {
public:
    GradualDamageEffect(DamageEffectTarget* target, float amount) : Amount(amount), m_pTarget(target) { Tunable = 1; }
    void Apply(float level, bool restoring) override;
    void ResetApplied() override { Applied = 0.0f; }
    void SaveState(DamageStateValues& state) const override;
    void LoadState(DamageStateValues& state) override;

    float Amount;
    float Applied = 0.0f;

protected:
    // Moves the vehicle value by d.
    virtual void Move(float d) = 0;
    DamageEffectTarget* m_pTarget;
};

// Engine power, turbo efficiency, brake power, spring stiffness, damper compression: the
// loss of the factor grows by d, the factor stays within [0, 1].
class DamageEffectFactor final : public GradualDamageEffect {
public:
    DamageEffectFactor(DamageEffectTarget* target, DamageEffectTarget::Factor factor, int wheel, float amount)
        : GradualDamageEffect(target, amount), m_factor(factor), m_wheel(wheel)
    {
    }
    void Restore() override;
    DamageEffectTarget::Factor GetFactorKind() const { return m_factor; }
    int GetWheel() const { return m_wheel; }

private:
    void Move(float d) override;
    DamageEffectTarget::Factor m_factor;
    int m_wheel;
};

class DamageEffectGearsEngage final : public GradualDamageEffect {
public:
    using GradualDamageEffect::GradualDamageEffect;
    void Restore() override;

private:
    void Move(float d) override;
};

class DamageEffectSteeringAngle final : public GradualDamageEffect {
public:
    DamageEffectSteeringAngle(DamageEffectTarget* target, float amount, bool followInput)
        : GradualDamageEffect(target, amount), FollowInput(followInput)
    {
    }
    void Restore() override;
    bool FollowInput;

private:
    void Move(float d) override;
};

class DamageEffectUpGearsBlocked final : public DamageEffect {
public:
    explicit DamageEffectUpGearsBlocked(DamageEffectTarget* target) : m_pTarget(target) { Tunable = 1; }
    void Apply(float level, bool restoring) override;
    void Restore() override;

private:
    DamageEffectTarget* m_pTarget;
};

// "DetachPart": the panel comes off once the part is gone; resetting the part puts it back
// on the car. The panel is looked up on each use, so a vehicle that rebuilds its panels
// never leaves the effect holding a freed one.
class DamageEffectDetach final : public DamageEffect {
public:
    DamageEffectDetach(DamageEffectTarget* target, uint64_t partId) : PartId(partId), m_pTarget(target) {}
    void Apply(float level, bool restoring) override;
    void ResetApplied() override;
    void Restore() override;
    uint64_t PartId;

private:
    DamageEffectTarget* m_pTarget;
};

// "EnableDetachablePart": the panel starts hanging on its joint (it flaps, and a later
// "DetachPart" can free it); resetting the part takes it out of the world again.
class DamageEffectEnableDetachablePart final : public DamageEffect {
public:
    DamageEffectEnableDetachablePart(DamageEffectTarget* target, uint64_t partId) : PartId(partId), m_pTarget(target) {}
    void Apply(float level, bool restoring) override;
    void ResetApplied() override;
    uint64_t PartId;

private:
    DamageEffectTarget* m_pTarget;
};

class DamageEffectBreakLight final : public DamageEffect {
public:
    DamageEffectBreakLight(DamageBreakTarget* target, int index) : Index(index), m_pTarget(target) {}
    void Apply(float level, bool restoring) override;
    int Index;

private:
    DamageBreakTarget* m_pTarget;
};

class DamageEffectBreakGlass final : public DamageEffect {
public:
    DamageEffectBreakGlass(DamageBreakTarget* target, int index) : Index(index), m_pTarget(target) {}
    void Apply(float level, bool restoring) override;
    int Index;

private:
    DamageBreakTarget* m_pTarget;
};
