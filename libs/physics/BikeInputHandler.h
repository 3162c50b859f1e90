// The input handling every bike shares: the rider's fore-and-aft weight shift that pitches
// the bike (and turns it in the air), the lean and lean rate from which a crash is found,
// the controls handed over once the rider has come off, ramped brakes, and pushing the bike
// backwards at a standstill. How the steering becomes a handlebar angle is the concrete
// handlers' (the handlebar law and the older lean law).
#pragma once
#include <cstdint>

#include "libs/collisionlib/DampedResponse.h"
#include "libs/physics/InputHandler.h"
#include "platform/engine/Hash.h"

namespace Physics {

class Rider;

class BikeInputHandler : public InputHandler {
public:
    // Only the concrete handlers' records create an element.
    struct Properties : InputHandler::Properties {
        Properties();
        float LeanLimit = 0.89f;      // radians; the bike crashes 0.2 past it
        float RiderForce = 200.0f;    // of a full weight shift, N
        ZUN::GVector3 RiderForceApplicationPoint{0.0f, 0.2f, 0.5f}; // y up, z forward; x unused
        float MaxPushBackForce = 500.0f;
        float MaxPushBackSpeed = 1.9444445f; // m/s (7 km/h)
        float RiderShiftSmoothing = 0.6f;    // weight of the last shift; no data key
        ZUN_METADATA_DECLARE(Properties);
    };

    struct BikeDriverActions : InputHandler::DriverActions {
        void ReadInput(const Vehicle::Input& input) override;
        float RiderShift = 0.0f; // -1 back .. 1 forward
        bool PushBackRequest = false;
    };

    // Beyond LeanLimit by this much the rider comes off.
    static constexpr float kCrashLeanMargin = 0.2f;
    // Rolling backwards faster than this (m/s) throws the rider off.
    static constexpr float kCrashBackwardSpeed = 4.0f;
    // The brakes held by a fallen rider.
    static constexpr float kFallenBrake = 0.05f;
    // Slower than this (m/s), both wheels down, the rider's feet are on the ground.
    static constexpr float kFeetDownSpeed = 1.0f;

    BikeInputHandler();

    uint64_t GetClassId() const override;
    void Init(Vehicle& vehicle, const VehicleElement::Properties& properties) override;
    void Reset() override;
    void UpdateForces() override;
    // Full state: the desired lean as a raw float (the shared fields are not sent for bikes).
    // A short record or a value that is no finite number leaves the handler as it was.
    void WriteState(NET::BitStream& stream) const override;
    bool ReadState(NET::BitStream& stream) override;
    void Update(const Vehicle::Input& input, float dt) override;

    // Empty when every bike handler of the tuning has its rider; otherwise why not. The
    // handlers read the rider each step, so set-up refuses a bike without one.
    static const char* CheckRider(const ZUN::CGrowableArray<VehicleElement::Properties*>& elements);

    Rider* GetRider() const { return m_rider; }
    const Properties* GetBikeProperties() const { return m_bikeProperties; }
    const BikeDriverActions* GetBikeActions() const { return static_cast<const BikeDriverActions*>(Actions); }
    float GetRawSteer() const { return m_rawSteer; }
    float GetPushBackTimer() const { return m_pushBackTimer; }
    bool HasRiderFallen() const;

    bool IsAirborne = false;
    float RiderLean = 0.0f; // desired lean kept by the steering law, radians
    float CurrentLean = 0.0f;
    float CurrentLeanSpeed = 0.0f; // about the forward axis, rad/s
    ZUN_METADATA_DECLARE(BikeInputHandler);

protected:
    DriverActions* CreateDriverActions() override;
    void PrepareUpdate() override;
    void UpdateReverse(float dt) override;
    void UpdateBrakes(float dt) override;
    void ApplyActions() override;

    void FillFallenActions();
    // A rider at walking pace has his feet on the ground: a tyre that hardly rolls gives
    // no side force against a slide across it (its slip angle is not measured), so the feet
    // stop the bike's sideways slide and its turn on the spot, fading out up to
    // kFeetDownSpeed.
    void HoldOnFeet();
    void NormaliseRiderShift();
    BikeDriverActions& BikeActions() { return *static_cast<BikeDriverActions*>(Actions); }
    // The steering angle of the first steered wheel.
    float CurrentWheelSteer() const;

    Rider* m_rider = nullptr;
    float m_lastRiderShift = 0.0f;
    float m_rawSteer = 0.0f;
    DampedResponse m_steeringFilter;
    const Properties* m_bikeProperties = nullptr;
    float m_pushBackTimer = 0.0f;
};

// The shared part of the concrete bike records: they create their handler and reset it at
// once.
template <typename Self, typename E, typename Base>
struct BikeHandlerPropertiesOf : VehicleElementPropertiesOf<Self, E, Base> {
    VehicleElement* CreateElement(Vehicle& vehicle) const override
    {
        VehicleElement* element = VehicleElementPropertiesOf<Self, E, Base>::CreateElement(vehicle);
        if (element) element->Reset();
        return element;
    }
};

} // namespace Physics
