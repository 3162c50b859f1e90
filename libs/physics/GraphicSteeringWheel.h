// The angle at which the cockpit's steering wheel is drawn: the front wheels' steer angle
// through a damped spring, so that it lags and overshoots, shaken by a random kick that
// grows on light, sliding or low-grip front tyres and fades out at low speed. It has no
// effect on the car's motion.
#pragma once
#include <cstdint>

#include "libs/collisionlib/DampedResponse.h"
#include "libs/physics/VehicleElement.h"
#include "platform/engine/Hash.h"

namespace Physics {

class GraphicSteeringWheel;
class Wheel;

// Reached as GraphicSteeringWheel::Properties. Keys the data leave out start at zero.
struct GraphicSteeringWheelProperties
    : VehicleElementPropertiesOf<GraphicSteeringWheelProperties, GraphicSteeringWheel> {
    static constexpr uint64_t kClassId = ZUN::Hash64("GraphicSteeringWheel::Properties");

    float MinAmplitude = 0.0f;          // kick (rad) at high front load
    float MaxAmplitude = 0.0f;          // kick at low front load
    float SkidExtraAmplitude = 0.0f;    // per unit of mean front side slip
    float LowGripExtraAmplitude = 0.0f; // on a low-grip surface
    float HighLoad = 0.0f;              // summed front load (N) of the smallest kick
    float LowLoadPercentage = 0.0f;     // of HighLoad: the largest kick at and below it
    int32_t TotFrames = 0;              // steps a kick direction is held
    float LowGripK = 0.0f;
    float HighGripK = 0.0f;
    float LowGripDamp = 0.0f;
    float HighGripDamp = 0.0f;
    float MaxDamp = 0.0f;  // damping at full lock
    float MinSpeed = 0.0f; // m/s from which the kick is full
    ZUN_METADATA_DECLARE(GraphicSteeringWheelProperties);
};

class GraphicSteeringWheel : public VehicleElement {
public:
    using Properties = GraphicSteeringWheelProperties;
    // The filter always advances by this, whatever the physics step.
    static constexpr float kFilterStep = 1.0f / 120.0f;

    GraphicSteeringWheel();

    uint64_t GetClassId() const override;
    void Init(Vehicle& vehicle, const VehicleElement::Properties& properties) override;
    void Reset() override;
    void UpdateForces() override;
    void WriteState(NET::BitStream& stream) const override;
    bool ReadState(NET::BitStream& stream) override;
    void WriteCompactState(NET::BitStream& stream) const override;
    bool ReadCompactState(NET::BitStream& stream) override;

    // It reads front wheels 0 and 2: a vehicle with fewer than three wheels may not carry it.
    static const char* CheckWheels(int wheelCount);

    // The drawn angle (rad) and its rate.
    float GetAngle() const { return m_filter.GetValue(); }
    float GetRate() const { return m_filter.GetVelocity(); }
    float GetKickDirection() const { return m_fKickDirection; }
    uint32_t GetKickFrames() const { return m_uiKickFrames; }

    Properties Properties1;
    ZUN_METADATA_DECLARE(GraphicSteeringWheel);

private:
    Wheel* m_pWheelA = nullptr;
    Wheel* m_pWheelB = nullptr;
    float m_fSteerLimit = 0.0f;
    float m_fKickDirection = 0.0f;
    uint32_t m_uiKickFrames = 0;
    DampedResponse m_filter;
};

} // namespace Physics
