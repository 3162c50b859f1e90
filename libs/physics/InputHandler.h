// Stands between the driver's controls and the vehicle: turns the step's input record into
// throttle, brakes, steer, clutch and gear requests, shifts manually or automatically, works
// the clutch, holds the vehicle at a standstill, and writes the result into the vehicle, its
// brakes and its engine. Cars and bikes each have a concrete handler.
#pragma once
#include <cstdint>

#include "libs/genericlib/GrowableArray.h"
#include "libs/genericlib/Metadata.h"
#include "libs/physics/Vehicle.h"
#include "libs/physics/VehicleElement.h"

namespace Physics {

class InputHandler : public VehicleElement {
public:
    struct Properties : VehicleElement::Properties {
        bool UseOldLogic = true;
        float OptimalRpmPercentage = 0.0f;     // of the limiter speed, older launch law
        float HighClutchReductionRate = 0.0f;  // clutch at 0.5 or more
        float LowClutchReductionRate = 0.0f;   // below
        float ErrorAmplification = 0.0f;       // gain on the engine-speed error
        float ClutchChangeSpeed = 0.0f;
        float ChangeDownSpeedThreshold = 0.0f; // m/s
        ZUN_METADATA_DECLARE(Properties);
    };

    // What the driver asks for in this step.
    struct DriverActions {
        virtual ~DriverActions() = default;
        virtual void ReadInput(const Vehicle::Input& input);
        float Throttle = 0.0f;
        float MainBrake = 0.0f;
        float SecondaryBrake = 0.0f;
        float Steer = 0.0f;
        float Clutch = 0.0f; // 1 fully open
        int32_t DesiredGear = 0;
        bool InReverse = false;
        ZUN_METADATA_DECLARE(DriverActions);
    };

    struct DrivingSituation {
        virtual ~DrivingSituation() = default;
        virtual void Evaluate(const Vehicle& vehicle, const DriverActions& actions);
        bool IsAccelerating = false;
        bool IsBraking = false;
        bool IsUsingSecondaryBrake = false;
        bool IsAtLowSpeed = false;
        bool IsGoingBackwards = false;
        ZUN_METADATA_DECLARE(DrivingSituation);
    };

    // The saved record of SaveState and RestoreState.
    struct State {
        uint8_t flags = 0; // bit 0 CanChange, bit 1 ChangeWithoutClutch
        float mainBrakeReactionTime = 0.0f;
        float secondaryBrakeReactionTime = 0.0f;
        uint32_t reserved = 0; // not the handler's
        float gearChangeTimer = 0.0f;
    };

    // Speeds in m/s of one forward gear.
    struct GearSpeeds {
        float upShift = 0.0f;
        float downShift = 0.0f;
        float accelDownShift = 0.0f;
    };

    InputHandler() = default;
    ~InputHandler() override;

    uint64_t GetClassId() const override;
    void Init(Vehicle& vehicle, const VehicleElement::Properties& properties) override;
    void Reset() override;
    void UpdateControls(float dt) override;
    void WriteState(NET::BitStream& stream) const override { WriteStateTo(stream, false); }
    bool ReadState(NET::BitStream& stream) override { return ReadStateFrom(stream, false); }
    void WriteCompactState(NET::BitStream& stream) const override { WriteStateTo(stream, true); }
    bool ReadCompactState(NET::BitStream& stream) override { return ReadStateFrom(stream, true); }

    virtual void Update(const Vehicle::Input& input, float dt);
    virtual void SaveState(State& state) const;
    virtual void RestoreState(const State& state);

    void SetChangeAutomatically(bool automatic) { ChangeAutomatically = automatic; }
    const DriverActions* GetActions() const { return Actions; }
    const DrivingSituation* GetSituation() const { return Situation; }
    const GearSpeeds* GetGearSpeeds() const { return m_gearSpeeds.Empty() ? nullptr : m_gearSpeeds.Data(); }
    int GetPendingGear() const { return DesiredGear; }

    bool CanChange = true;
    bool ChangeWithoutClutch = false;
    bool ChangeAutomatically = false;
    bool Sequential = true;
    float MainBrakeReactionTime = 0.0f;
    float SecondaryBrakeReactionTime = 0.0f;
    int32_t DesiredGear = 0; // retried after a refused change; 0 none
    DriverActions* Actions = nullptr;
    DrivingSituation* Situation = nullptr;
    float GearChangeTimer = 0.0f;
    ZUN_METADATA_DECLARE(InputHandler);

protected:
    virtual DriverActions* CreateDriverActions();
    virtual DrivingSituation* CreateDrivingSituation();
    virtual void PrepareUpdate() {}
    virtual void UpdateReverse(float dt) {}
    virtual void UpdateThrottle();
    virtual void UpdateBrakes(float dt);
    virtual void UpdateSteering(float dt) {}
    virtual void UpdateGear(float dt);
    virtual void ChooseGearManually();
    virtual void ChooseGearAutomatically();
    virtual void UpdateClutch(float dt);
    virtual float ComputeLaunchClutch(float dt);
    virtual void ApplyActions();

    bool IsAutomaticShiftingActive() const { return ChangeAutomatically && GearChangeTimer == 0.0f; }
    float AverageSpeed() const;
    float ForwardSpeed() const;
    float ComputeRollingClutch(float dt) const;
    void BuildGearSpeedTable();

    const Properties* m_handlerProperties = nullptr;
    const Vehicle::Input* m_input = nullptr;
    ZUN::CGrowableArray<GearSpeeds> m_gearSpeeds;

private:
    void WriteStateTo(NET::BitStream& stream, bool compact) const;
    bool ReadStateFrom(NET::BitStream& stream, bool compact);
};

} // namespace Physics
