// The turbo charger of an engine: a turbine whose speed follows the exhaust pressure with a
// lag and sets the intake pressure that multiplies the throttle. The anti-lag logic that
// holds the exhaust pressure up while the throttle is closed is the engine's own.
#pragma once
#include "libs/genericlib/Metadata.h"

namespace NET {
class BitStream;
}

namespace Physics {

class Engine;

class TurboCharger {
public:
    // No data key reaches the engine's copy of this record: every turbo runs with these.
    struct Properties {
        float m_turbineInertia = 10.0f; // the turbine closes (target - speed) / inertia x 60 per second
        float m_turbineFriction = 1.0f; // not used by the model
        float m_powerReductionPercentage = 0.3f; // intake pressure 1 - this at standstill
        float m_powerGainPercentage = 0.0f;      // intake pressure 1 + this at m_maxRPM
        float m_minExhaustPressure = 0.3f; // below it the turbine's target is 0
        float m_maxExhaustPressure = 0.6f; // where the target reaches m_maxRPM
        float m_RPMLossAtLimiter = 0.3f;   // target lost as the pressure rises on to 1
        float m_maxRPM = 150000.0f;
        bool m_antiLagEnabled = true;
        float m_maxThrottleForAntiLag = 0.25f;
        float m_antilagFlameMinRpm = 3000.0f; // engine rpm above which anti-lag can flame
        ZUN_METADATA_DECLARE(Properties);
    };

    // The turbine speed and efficiency as a state record carries them.
    struct StateValues {
        float turbineRPM = 0.0f;
        float efficiency = 1.0f;
    };

    TurboCharger() = default;
    explicit TurboCharger(Engine* engine) : m_engine(engine) {}

    void SetProperties(const Properties& properties);
    const Properties& GetProperties() const { return m_properties; }
    // Sets the engine's intake pressure from the turbine speed.
    void UpdateIntakePressure();
    // Moves the turbine toward the speed the engine's exhaust pressure asks for.
    void Step(float dt);
    // Damage x in [0, 1] leaves 1 - x of the efficiency; 0 repairs.
    void SetEfficiencyDamage(float x);
    float GetTurbineRpm() const { return m_turbineRPM; }
    float GetEfficiency() const { return m_efficiency; }

    // The state on a bit stream: compact (quantised, 32 bits) or full (two raw floats).
    void WriteCompactState(NET::BitStream& stream) const { WriteStateTo(stream, true); }
    void WriteState(NET::BitStream& stream) const { WriteStateTo(stream, false); }
    // A short record or a value that is not a finite number leaves the turbo as it was and
    // returns false; the record's bits are taken all the same.
    bool ReadCompactState(NET::BitStream& stream) { return ReadStateFrom(stream, true); }
    bool ReadState(NET::BitStream& stream) { return ReadStateFrom(stream, false); }
    // The reading split in two, for the engine's state, which takes all or nothing.
    static bool ReadStateValues(NET::BitStream& stream, bool compact, StateValues& out);
    void SetStateValues(const StateValues& values);

    Engine* m_engine = nullptr;
    Properties m_properties;
    float m_turbineRPM = 0.0f;
    float m_efficiency = 1.0f;
    float m_maxIntakePressure = 1.0f;
    float m_minIntakePressure = 0.7f;
    float m_limiterTargetFloor = 1.0f;
    ZUN_METADATA_DECLARE(TurboCharger);

private:
    void WriteStateTo(NET::BitStream& stream, bool compact) const;
    bool ReadStateFrom(NET::BitStream& stream, bool compact);
};

} // namespace Physics
