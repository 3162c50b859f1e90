// The body of the person in a car's driving seat: a torso and a head on springs that sway as
// the car moves and go limp for a while after a hard hit. Its head transform places the
// in-car camera; it never pushes back on the car.
#pragma once
#include <cstdint>

#include "libs/collisionlib/ReferenceFrame.h"
#include "libs/collisionlib/VehicleObservers.h"
#include "libs/genericlib/Publisher.h"
#include "libs/physics/ConstrainingReferenceBox.h"
#include "libs/physics/DampedSpring.h"
#include "libs/physics/VehicleElement.h"
#include "platform/engine/Hash.h"

namespace Physics {

class Driver;

// Reached as Driver::Properties. Vectors are in the chassis axes (x side, y up, z forward).
struct DriverProperties : VehicleElementPropertiesOf<DriverProperties, Driver> {
    static constexpr uint64_t kClassId = ZUN::Hash64("Driver::Properties");

    float Weight = 70.0f;       // N, taken as it stands (not times g)
    float SkeletonMass = 70.0f; // kg
    bool UseMovingHead = true;
    float AngleMultiplier = 0.7f; // 0 keeps the whole lean in the head transform, 1 none
    bool UseDazement = true;
    float TimeBeforeStartingToReact = 0.0f;
    float MaxDazementTime = 5.0f; // s, after the strongest hit
    float MaxTimeBeforeStartingToReact = 1.0f;
    float DazementLinearity = 0.4f;
    ZUN::GVector3 BodyBoxMin{-0.05f, 0.0f, -0.1f};
    ZUN::GVector3 BodyBoxMax{0.05f, 0.0f, 0.2f};
    ZUN::GVector3 HeadBoxMin{-0.05f, 0.0f, -0.1f};
    ZUN::GVector3 HeadBoxMax{0.05f, 0.0f, 0.15f};
    ZUN::GVector3 BodyNaturalSpring{4000.0f, 0.0f, 4000.0f};
    ZUN::GVector3 BodyNaturalDamp{1000.0f, 50.0f, 1000.0f};
    float BodyNaturalDampLinearity = 1.2f;
    ZUN::GVector3 BodyConsciousSpring{10000.0f, 0.0f, 5000.0f};
    ZUN::GVector3 BodyConsciousDamp{150.0f, 0.0f, 150.0f};
    float BodyConsciousDampLinearity = 1.4f;
    ZUN::GVector3 HeadNaturalSpring{100.0f, 0.0f, 100.0f};
    ZUN::GVector3 HeadNaturalDamp{20.0f, 0.0f, 20.0f};
    float HeadNaturalDampLinearity = 0.8f;
    ZUN::GVector3 HeadConsciousSpring{8000.0f, 0.0f, 3000.0f};
    ZUN::GVector3 HeadConsciousDamp{80.0f, 0.0f, 70.0f};
    float HeadConsciousDampLinearity = 0.8f;
    float MinDeltaSpeedThreshold = 0.5f; // km/h of impact speed change below which nothing happens
    float MaxDeltaSpeedThreshold = 20.0f; // km/h that dazes fully
    ZUN_METADATA_DECLARE(DriverProperties);
};

class Driver : public VehicleElement, public VehicleCollisionsObserver {
public:
    using Properties = DriverProperties;

    // The torso and the neck point riding on it.
    class Skeleton {
    public:
        CIReference m_body;
        CIReference m_neck; // re-placed on the body every step; no dynamics of its own
        float m_bodyMass = 0.0f;
        float m_neckMass = 0.0f;
        float m_headHeight = 0.0f; // from the body's origin to the neck along the body's up axis
    };

    // The neck frame's share of the skeleton mass.
    static constexpr float kNeckMassFraction = 0.08f;
    // The race sizes every driver with this mass, whatever the data says.
    static constexpr float kStandardMass = 70.0f;

    Driver();
    ~Driver() override;

    uint64_t GetClassId() const override;
    void Init(Vehicle& vehicle, const VehicleElement::Properties& properties) override;
    void Reset() override;
    void UpdateControls(float dt) override;
    void UpdateForces() override;

    // The race calls it with the length of the model's neck bone (0 without one); until
    // then the springs and boxes have no moving frame and do nothing.
    virtual void SetHeadHeight(float height);
    virtual void ResetSkeleton();

    // Each merged chassis contact of the vehicle's step (the driver listens from Init on).
    void OnCollision(const CollisionReport& report) override;
    bool IsListeningToCollisions() const { return m_collisionSubscriber.GetPublisher() != nullptr; }

    // Made from the lean of the last force update when first asked for after it: the camera
    // asks once a frame, while the update runs every substep of every car.
    const ZUN::GMatrix& GetHeadTransform() const;
    float GetDazementPercentage() const { return DazementPercentage; }
    const Skeleton& GetSkeleton() const { return m_skeleton; }
    const CIReference& GetHead() const { return m_head; }
    const Properties& GetProperties() const { return m_properties; }

    ZUN::GVector3 SpringForce;
    ZUN::GVector3 Weight{0.0f, -70.0f, 0.0f};
    ZUN::GVector3 HeadWeight;
    bool UseMovingHead = true;
    float AngleMultiplier = 0.7f;
    bool UseDazement = true;
    float DazementPercentage = 0.0f;
    float DazementTime = 0.0f;
    float TimeBeforeStartingToReact = 0.0f;
    float MaxDazementTime = 5.0f;
    float MaxTimeBeforeStartingToReact = 1.0f;
    float DazementLinearity = 0.4f;
    ConstrainingReferenceBox BodyBox{{-0.05f, 0.0f, -0.1f}, {0.05f, 0.0f, 0.2f}, {0.0f, 0.0f, 0.0f}};
    ConstrainingReferenceBox HeadBox{{-0.05f, 0.0f, -0.1f}, {0.05f, 0.0f, 0.15f}, {0.0f, 0.0f, 0.0f}};
    DampedSpring BodyNaturalSpring{{4000.0f, 0.0f, 4000.0f}, {1000.0f, 50.0f, 1000.0f}, 1.2f};
    DampedSpring HeadNaturalSpring{{100.0f, 0.0f, 100.0f}, {20.0f, 0.0f, 20.0f}, 0.8f};
    DampedSpring BodyConsciousSpring{{10000.0f, 0.0f, 5000.0f}, {150.0f, 0.0f, 150.0f}, 1.4f};
    DampedSpring HeadConsciousSpring{{8000.0f, 0.0f, 3000.0f}, {80.0f, 0.0f, 70.0f}, 0.8f};
    ZUN_METADATA_DECLARE(Driver);

private:
    void BindVehicle(Vehicle* vehicle);
    void PlaceNeck();
    void UpdateDazement(float dt);
    void ApplyConstraints(float dt);
    void UpdateOutput() const;
    float StepLength() const;

    Skeleton m_skeleton;
    CIReference* m_pChassis = nullptr;
    // The chassis where it stands once the step it is about to take is done: the body has
    // already taken that step when the box holds it, so the box holds it there. Against the
    // chassis of the step's start the body would sit v x dt ahead and lean on its box at
    // any speed.
    CReference m_stepEndChassis;
    CIReference m_head;
    // What the head transform is made from, as the last force update left it.
    struct LeanInputs {
        float headHeight = 0.0f;
        ZUN::GVector3 bodyOffset;
        ZUN::GVector3 headOffset;
        bool movingHead = true;
        float angleMultiplier = 0.0f;
    };
    LeanInputs m_leanInputs;
    mutable bool m_bHeadTransformStale = false;
    mutable ZUN::GMatrix m_headTransform = ZUN::GMatrix::IDENTITY;
    SubscriberHelper<VehicleCollisionsObserver> m_collisionSubscriber{this};
    Properties m_properties;
    float m_fLastStep = 0.0f; // the control pre-step's: the step being taken
};

} // namespace Physics
