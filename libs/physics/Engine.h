// The engine, clutch and gearbox of a vehicle: turns the throttle into torque along a torque
// curve, integrates its own speed, couples it with the drivetrain through the clutch and
// the gear ratio, accepts or refuses gear changes, decides when the exhaust backfires, and
// holds the turbo charger with its anti-lag when the engine has one.
#pragma once
#include <cstdint>

#include "libs/collisionlib/VehicleObservers.h"
#include "libs/genericlib/Metadata.h"
#include "libs/genericlib/Publisher.h"
#include "libs/physics/TurboCharger.h"

namespace NET {
class BitStream;
}

namespace Physics {

// Speeds in radians per second (rpm = rad/s x 9.549296), torque in N·m, inertia in kg·m².
// Gear indexes: 0 reverse, 1 neutral, 2 first gear and up; the driver's gear number is the
// index minus 1.
class Engine {
public:
    static constexpr int kMappingCount = 3;
    static constexpr int kMappingPoints = 40; // one point per 500 rpm, from 0 to 19500
    static constexpr int kMaxGears = 6;
    static constexpr int kGearRatioCount = kMaxGears + 2;
    static constexpr int kReverse = 0;
    static constexpr int kNeutral = 1;
    // Stored word of the anti-lag flame's random generator after a reset.
    static constexpr uint32_t kFlameRandomSeed = 249587;

    struct Properties {
        Properties();
        // Null when the engine can run on the record, otherwise why it cannot.
        const char* Validate() const;

        int32_t iNumGears = 6; // forward gears, 1 to 6
        float fRpmIdle = 1500.0f;
        float fRpmLimiter = 8500.0f;
        float fRpmAutoLimiter = -1.0f; // negative: the limiter
        float fRpmOverRev = -1.0f;     // negative: 1.3 x the limiter
        float fMaxTorque = 500.0f;     // N·m at mapping value 1; 0: the largest mapping value
        // Three torque curves of kMappingPoints points each.
        float engineMappings[kMappingCount * kMappingPoints];
        int32_t defaultEngineMapping = 0; // read from the data, not applied
        float fReleaseThrottle = 0.4f;    // engine braking with the throttle closed
        float fChangeDownThrottle = 0.0f; // engine braking while a shift into 2nd or up runs
        float zeroTorqueThrottle = -1.0f; // throttle giving no torque; negative: a linear blend
        float fFinalRatio = 2.1f;
        float afGearRatios[kGearRatioCount] = {-2.9f, 0.0f, 4.2f, 3.0f, 2.0f, 1.52f, 1.33f, 1.18f};
        // Automatic shifting, by driver's gear number (read by the input handler).
        float afUpShiftFractions[kMaxGears + 1] = {-1.0f, 0.85f, 0.85f, 0.85f, 0.85f, 0.85f, 1000.0f};
        float afDownShiftFractions[kMaxGears + 1] = {0.0f, 0.1f, 0.99f, 0.99f, 0.99f, 0.99f, 0.99f};
        float afAccelDownShiftFractions[kMaxGears + 1] = {}; // 0: the plain fraction
        bool hasReverse = true;
        float fShiftTime = 0.2f; // s
        float fInertia = 0.02f;
        float fBackfireTorqueThreshold = 200.0f;
        float fBackfireTorqueDeltaDown = 70.0f;
        float fBackfireTimeThreshold = 2.5f;
        bool bBackfireGearUp = false;
        bool bBackfireGearDown = false;
        float fBackfireMinRpm = 3000.0f;
        bool hasTurbo = false;
        TurboCharger::Properties turboProperties;
        bool allowOverRevsOnDownShift = false;
        float fSynchronizerShiftTimeFactor = 0.4f; // s of extra shift time per unit of damage
        float fMissedGearShiftTime = 0.3f;         // s in neutral after reaching for the blocked gear
        float fManualShiftHoldTime = 5.0f;         // read by the input handler
        ZUN_METADATA_DECLARE(Properties);
    };

    // The engine's saved state.
    struct SBackupable {
        float fRps = 0.0f;
        float clutch = 0.0f; // 0 engaged, 1 fully open
        float fShiftTime = 0.0f;
        float fTorque = 0.0f;
        float fTorqueEfficiency = 1.0f;
        float gearboxSynchronizerDamage = 0.0f;
        int8_t iGear = 0;
        uint8_t currentMapping = 0;
        uint8_t blockedGear : 3 = 0; // gear index damage has blocked, 0 for none
        uint8_t switchedOff : 1 = 0;
        ZUN_METADATA_DECLARE(SBackupable);
    };

    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // Takes a new record; false, keeping the previous one, when Validate refuses it.
    bool SetProperties(const Properties& properties);
    const Properties& GetProperties() const { return m_sProperties; }
    void Reset();
    void Repair();

    void SetThrottle(float t) { m_fThrottle = t; }
    void SetClutch(float c) { m_sData.clutch = c; }
    // Asks for a driver's gear (-1 reverse, 0 neutral, 1 up); force cuts a running shift.
    bool RequestGear(int gear, bool force);
    // Slip between the engine and the drivetrain turning at w (rad/s at the gearbox input).
    void UpdateClutchSlip(float w);
    void ComputeTorque();
    void Step(float dt);
    // Joins the engine and the drivetrain (momentum L, inertia J at its root) as if rigid,
    // scaled by the clutch; returns the drivetrain's new momentum. The clutch's engagement
    // is what it lets through in a whole race step; share is the part of the race step this
    // coupling stands for (a substep's length over the race step's), so that a race step
    // cut into substeps couples as much as one coupling of the whole step would.
    float CoupleDrivetrain(float L, float J, float share = 1.0f);
    // True once when the exhaust backfires.
    bool CheckBackfire(float dt);
    bool HasAntiLagFlame() const { return m_antiLagFlame; }
    // With a turbo charger, run by ComputeTorque after the torque: below the anti-lag
    // throttle, holds the exhaust pressure up, reports how much that took and may flame.
    void UpdateAntiLag();
    void SetSwitchedOff(bool off);
    bool IsSwitchedOff() const { return m_sData.switchedOff; }
    // Damage x in [0, 1] leaves 1 - x of the torque.
    void SetPowerDamage(float x);
    // Blocks a driver's gear from 2nd to next-to-top; any other gear is ignored.
    void BlockGear(int gear);
    void UnblockGear() { m_sData.blockedGear = 0; }

    int GetGear() const { return m_sData.iGear - 1; }
    int GetBlockedGear() const { return int(m_sData.blockedGear) - 1; }
    float GetGearRatio() const { return m_fGearRatio; }
    float GetShiftTime() const { return m_sData.fShiftTime; }
    float GetSpeed() const { return m_sData.fRps; }
    float GetRpm() const { return m_sData.fRps * 9.549296f; }
    float GetTorque() const { return m_sData.fTorque; }
    bool HasReverse() const { return m_sProperties.hasReverse; }
    bool IsInReverse() const { return m_sData.iGear == kReverse; }
    bool IsInNeutral() const { return m_sData.iGear == kNeutral; }
    TurboCharger* GetTurboCharger() const { return m_turboCharger; }
    // Gearbox observers attach their SubscriberHelper here; they hear of refused changes
    // into the blocked gear.
    Publisher<GearboxEventsObserver>& GetGearboxPublisher() { return m_gearboxPublisher; }

    // The state on a bit stream, the turbo charger's last when there is one.
    void WriteCompactState(NET::BitStream& stream) const { WriteStateTo(stream, true); }
    void WriteState(NET::BitStream& stream) const { WriteStateTo(stream, false); }
    // A short record, a gear outside reverse..top, a mapping other than the three, a
    // blocked gear that cannot be blocked, a value that is not a finite number, a clutch,
    // torque efficiency or gearbox damage outside 0 to 1 or a shift time outside 0 to
    // LongestShiftTime leaves the engine as it was and returns false; the record's bits
    // are taken all the same.
    bool ReadCompactState(NET::BitStream& stream) { return ReadStateFrom(stream, true); }
    bool ReadState(NET::BitStream& stream) { return ReadStateFrom(stream, false); }

    SBackupable m_sData;
    float m_fThrottle = 0.0f;
    float m_fGearRatio = 0.0f;
    float m_fClutchSlip = 0.0f;
    float m_rpsIdle = 0.0f;
    float m_rpsLimiter = 0.0f;
    float m_rpsAutoLimiter = 0.0f;
    float m_rpsOverRev = 0.0f;
    float m_fMaxTorqueRps = 0.0f; // engine speed of the curve's maximum
    float m_fOldTorque = 0.0f;
    float m_fBackfireTimeAccumulator = 0.0f;
    float m_intakeManifoldPressure = 1.0f; // multiplies the throttle
    float m_exhaustManifoldPressure = 0.0f;
    float m_loadPercentage = 0.0f;
    Properties m_sProperties;
    TurboCharger* m_turboCharger = nullptr;
    float m_antiLagIntervention = 0.0f;
    bool m_backfirePending = false;
    bool m_antiLagFlame = false;
    // Stored word of the anti-lag flame's generator; one per engine, so replays repeat.
    uint32_t m_uiFlameRandomState = kFlameRandomSeed;
    ZUN_METADATA_DECLARE(Engine);

private:
    float CurveTorque(float rps) const;
    void SetGear(int index);
    void ClampSpeed();
    void WriteStateTo(NET::BitStream& stream, bool compact) const;
    bool ReadStateFrom(NET::BitStream& stream, bool compact);
    // The longest a gear change of this tuning lasts, s: a state record's shift time
    // lies between 0 and it.
    float LongestShiftTime() const;

    PublisherHelper<GearboxEventsObserver> m_gearboxPublisher;
};

} // namespace Physics
