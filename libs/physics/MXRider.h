// The MX rider: a point mass the element integrates itself, pulled by a stiff damped spring
// toward a rest position on the bike; the spring's reaction rests on the chassis. Past its
// force limits the rider comes off and stays where it fell until the vehicle is reset.
#pragma once
#include <cstdint>

#include "libs/physics/Rider.h"
#include "platform/engine/Hash.h"

namespace Physics {

class MXRider;

// Reached as MXRider::Properties. Offsets are in the chassis axes (x side, y up, z forward).
struct MXRiderProperties : VehicleElementPropertiesOf<MXRiderProperties, MXRider> {
    static constexpr uint64_t kClassId = ZUN::Hash64("MXRider::Properties");

    float Mass = 75.0f;          // kg; at or below zero the rider weighs nothing on the bike
    float Stiffness = 20000.0f;  // N/m toward the rest position
    float Damp = 5000.0f;        // N s/m toward the rest speed
    ZUN::GVector3 Offset;        // rest position relative to the chassis
    ZUN::GVector3 GfxOffset;     // where the rider is drawn, same frame
    ZUN::GVector3 DeltaOffset;   // rest shift per unit of weight shift
    // Fall limits; 0 or less switches a test off.
    float FallForceLimit = 0.0f;
    float FallSideAngle = 1.5707964f; // radians (degrees in the data)
    float FallSideForceLimit = 0.0f;
    float FallHorizontalForceLimit = 0.0f;
    float FallVerticalForceLimit = 0.0f;
    // 0 keeps the rest offset fixed to the chassis, 1 turns its up and forward parts with
    // the rider's own frame.
    float StablePositionBlend = 0.0f;
    ZUN_METADATA_DECLARE(MXRiderProperties);
};

class MXRider : public Rider {
public:
    using Properties = MXRiderProperties;

    uint64_t GetClassId() const override;
    void Init(Vehicle& vehicle, const VehicleElement::Properties& properties) override;
    void Reset() override;
    void UpdateControls(float dt) override;
    void UpdateForces() override;

    // The world point the spring pulls toward, and the chassis speed at a point q (its
    // component across the rider's frame is the chassis centre's).
    ZUN::GVector3 ComputeRestPosition() const;
    ZUN::GVector3 ComputeRestSpeed(const ZUN::GVector3& q) const;
    const ZUN::GMatrix& GetRiderFrame() const { return m_riderFrame; }
    const Properties& GetProperties() const { return m_properties; }

    ZUN::GVector3 Force; // on the rider, of the last step
    ZUN_METADATA_DECLARE(MXRider);

private:
    void UpdateRiderFrame();
    bool ShouldFall() const;

    bool m_bInitialised = false;
    float m_fCosFallSideAngle = 0.0f;
    ZUN::GMatrix m_riderFrame = ZUN::GMatrix::IDENTITY; // rows: side, up, forward
    Properties m_properties;
};

} // namespace Physics
