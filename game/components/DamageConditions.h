// The conditions that make a damageable part take damage: leaves look at the per-step zone
// damage of collisions, at timers, at the steering, at the engine speed and at other parts;
// "And", "Or" and "Not" combine them. A part adds GetValue to its level whenever Evaluate
// holds.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "game/components/DamageStateValues.h"

class CXR_XmlElement;
class DamageablePart;

// The vehicle values the conditions (and the effects) read. The race vehicle's physics
// answers them; the components library only names what it needs.
class DamageVehicleValues {
public:
    virtual ~DamageVehicleValues() = default;
    // Signed, radians.
    virtual float GetSteeringAngle() const = 0;
    virtual float GetMaxSteeringAngle() const = 0;
    // rad/s
    virtual float GetEngineAngularSpeed() const = 0;
    // rpm
    virtual float GetOverRevSpeed() const = 0;
    virtual float GetRevLimit() const = 0;
    virtual bool HasTurbo() const = 0;
    // The physics' damage switch.
    virtual bool IsDamageEnabled() const { return true; }
    virtual float GetMass() const { return 0.0f; }
    // The body's bounding box, in the frame of collision contact points; false when the
    // vehicle has none yet.
    virtual bool GetBoundingBox(float min[3], float max[3]) const { return false; }
    // How far outside that box, at most, collision contact points may lie (the collision
    // shape's margin).
    virtual float GetContactMargin() const { return 0.0f; }
};

// What the conditions and the parts read of their damage component.
class DamageConditionHost {
public:
    virtual ~DamageConditionHost() = default;
    // 0 for an index past the zone table.
    virtual float GetZoneDamage(size_t zone) const = 0;
    virtual bool IsRespawning() const = 0;
    // Index of the first zone with that id, the zone count when none has it.
    virtual size_t FindZone(uint64_t zoneId) const = 0;
    virtual size_t GetZoneCount() const = 0;
    // The first part loaded so far with that name; null when none.
    virtual const DamageablePart* FindPart(const char* key) const = 0;
    // Null when the component has no vehicle (headless tests, a vehicle being built).
    virtual const DamageVehicleValues* GetVehicleValues() const = 0;
    // Scale of every part's damage increment (parts may skip it).
    virtual float GetImpulseMultiplier() const = 0;
};

class GenericFunction {
public:
    GenericFunction() = default;
    GenericFunction(const GenericFunction&) = delete;
    GenericFunction& operator=(const GenericFunction&) = delete;
    virtual ~GenericFunction() = default;
    virtual void Reset() {}
    virtual bool Evaluate() = 0;
    virtual float GetValue() = 0;
    virtual void Update(float dt) {}
    // The condition's share of the state record (most conditions have none).
    virtual void SaveState(DamageStateValues& state) const {}
    // Values read whole and found sound: only bounds are left to keep.
    virtual void LoadState(DamageStateValues& state) {}
    void WriteState(NET::BitStream& stream) const { WriteStateRecord(*this, stream); }
    // False, changing nothing, when the stream is short or a value not finite.
    bool ReadState(NET::BitStream& stream) { return ReadStateRecord(*this, stream); }
};

using GenericFunctionPtr = std::unique_ptr<GenericFunction>;

class NotFunction final : public GenericFunction {
public:
    explicit NotFunction(GenericFunctionPtr child) : m_child(std::move(child)) {}
    void Reset() override;
    bool Evaluate() override;
    float GetValue() override;
    void Update(float dt) override;
    void SaveState(DamageStateValues& state) const override;
    void LoadState(DamageStateValues& state) override;
    const GenericFunction* GetChild() const { return m_child.get(); }

private:
    GenericFunctionPtr m_child;
};

// Shared by "And" and "Or": the children in document order, destroyed last first.
class CompositeFunction : public GenericFunction {
public:
    ~CompositeFunction() override;
    // Null children (unknown elements, comments, text) are not kept.
    void Add(GenericFunctionPtr child);
    size_t GetChildCount() const { return m_children.size(); }
    void Reset() override;
    void Update(float dt) override;
    void SaveState(DamageStateValues& state) const override;
    void LoadState(DamageStateValues& state) override;

protected:
    std::vector<GenericFunctionPtr> m_children;
};

class AndFunction final : public CompositeFunction {
public:
    bool Evaluate() override;
    float GetValue() override;
};

class OrFunction final : public CompositeFunction {
public:
    bool Evaluate() override;
    float GetValue() override;
};

class IsColliding final : public GenericFunction {
public:
    IsColliding(const DamageConditionHost* host, size_t zone, float minIntensity, float maxIntensity)
        : m_pHost(host), m_zone(zone), MinIntensity(minIntensity), MaxIntensity(maxIntensity)
    {
    }
    bool Evaluate() override;
    float GetValue() override;

private:
    const DamageConditionHost* m_pHost;
    size_t m_zone;

public:
    float MinIntensity;
    float MaxIntensity;
};

class TimedAfterCollision final : public GenericFunction {
public:
    TimedAfterCollision(const DamageConditionHost* host, size_t zone, float triggerIntensity, float timeToLive)
        : m_pHost(host), m_zone(zone), TriggerIntensity(triggerIntensity), TimeToLive(timeToLive)
    {
    }
    void Reset() override;
    bool Evaluate() override { return Triggered; }
    float GetValue() override { return Value; }
    void Update(float dt) override;
    void SaveState(DamageStateValues& state) const override;
    void LoadState(DamageStateValues& state) override;

private:
    const DamageConditionHost* m_pHost;
    size_t m_zone;

public:
    float TriggerIntensity;
    float TimeToLive;
    bool Triggered = false;
    float Value = 0.0f;
};

class IsSteering final : public GenericFunction {
public:
    static constexpr float kThreshold = 0.0872665f; // five degrees
    explicit IsSteering(const DamageConditionHost* host) : m_pHost(host) {}
    bool Evaluate() override;
    float GetValue() override;

private:
    const DamageConditionHost* m_pHost;
};

class HasPhysicalPart final : public GenericFunction {
public:
    HasPhysicalPart(const DamageConditionHost* host, bool notTurbo) : m_pHost(host), NotTurbo(notTurbo) {}
    bool Evaluate() override;
    float GetValue() override { return 1.0f; }

private:
    const DamageConditionHost* m_pHost;

public:
    bool NotTurbo;
};

// Wear past the engine's limiter, by the share of the way to its highest speed. Below
// FromShare of that way nothing wears: the few revs an engine bounces past its limiter at a
// launch are no abuse; above it the wear runs from 0 there to the whole at the top speed.
class TimedInOverRev final : public GenericFunction {
public:
    static constexpr float kRadPerSecondToRpm = 9.549296f;
    TimedInOverRev(const DamageConditionHost* host, float timeToLive, float fromShare = 0.0f)
        : m_pHost(host), TimeToLive(timeToLive), FromShare(fromShare)
    {
    }
    void Reset() override { Value = 0.0f; }
    bool Evaluate() override { return Value > 0.0f; }
    float GetValue() override { return Value; }
    void Update(float dt) override;

private:
    const DamageConditionHost* m_pHost;

public:
    float TimeToLive;
    float FromShare; // within [0, 1)
    float Value = 0.0f;
};

class IsBroken final : public GenericFunction {
public:
    explicit IsBroken(const DamageablePart* part) : m_pPart(part) {}
    void Reset() override { LastLevel = 0.0f; }
    bool Evaluate() override;
    float GetValue() override;
    void Update(float dt) override;
    void SaveState(DamageStateValues& state) const override;
    void LoadState(DamageStateValues& state) override;
    const DamageablePart* GetPart() const { return m_pPart; }

private:
    const DamageablePart* m_pPart;

public:
    float LastLevel = 0.0f;
    float Value = 0.0f;
};

class IsNotRespawning final : public GenericFunction {
public:
    explicit IsNotRespawning(const DamageConditionHost* host) : m_pHost(host) {}
    bool Evaluate() override;
    float GetValue() override { return 1.0f; }

private:
    const DamageConditionHost* m_pHost;
};

// Builds the condition an element names; null for an unknown element, a text or comment
// node, or data that would divide by zero ("TimeToLive" 0, "MaxIntensity" equal to
// "MinIntensity"), which is reported with the element's name.
GenericFunctionPtr LoadDamageCondition(const CXR_XmlElement* element, const DamageConditionHost* host);
