// The camera target of one race vehicle: what the race cameras aim at, made with the vehicle
// and kept in it. Every frame it turns the vehicle's simulation into six reference frames,
// its place on the track, a smoothed collision intensity and the named values camera
// behaviours read ("Velocity", "CollisionIntestity" ...). Graphics that follow the camera
// (the camera-driven levels of detail) find the followed vehicle through it.
#pragma once
#include "libs/cameralib/targets/BaseTarget.h"
#include "libs/collisionlib/AbstractCurveFollower.h"
#include "libs/collisionlib/AbstractParametricCurve.h"
#include "libs/collisionlib/VehicleObservers.h"
#include "libs/genericlib/Publisher.h"

class CXR_BaseVehicle;
class CXR_CurveFollower;
namespace Physics {
class Driver;
class Rider;
class Vehicle;
}

namespace curvelib {

// A vehicle's own track follower seen as a curve follower of the camera library: refreshed
// from the follower's current sample (position, unit track direction, side vector and the
// distance still to go).
class SampledSplineFollowerWrapper : public AbstractCurveFollower<ZUN::GVector3> {
public:
    void SetFollower(const CXR_CurveFollower* follower) { m_pFollower = follower; }
    const CXR_CurveFollower* GetFollower() const { return m_pFollower; }
    // Takes the curve; the state comes from the vehicle's follower. Nothing without a
    // follower or a current sample.
    void Refresh(const AbstractParametricCurve<ZUN::GVector3>* curve) override;

private:
    const CXR_CurveFollower* m_pFollower = nullptr;
};

} // namespace curvelib

class CXR_QelCameraTarget : public cameralib::CXR_BaseTarget {
public:
    // A value that follows its input with separate rise and fall half-lives.
    struct Smoother {
        float value = 0.0f;
        float riseGain = 1.0f, fallGain = 1.0f;
        float timeStep = 0.0f;
        float riseHalfLife = 1.0f, fallHalfLife = 1.0f;
        bool first = false;
        // Each gain is 1 - 0.5^(dt / half-life), or 1 for a half-life not above 0.
        void SetTimeStep(float dt);
        // The first value after a reset is taken as it is.
        void Feed(float v);
    };
    template <typename T>
    struct SingleSmoother {
        T value{};
        float gain = 1.0f;
        float timeStep = 0.0f;
        float halfLife = 0.0f;
        bool first = false;
    };

    // Hears the vehicle simulation's collisions and feeds their strength to the target.
    class CollisionListener : public Physics::VehicleCollisionsObserver {
    public:
        explicit CollisionListener(CXR_QelCameraTarget* target) : m_pTarget(target) {}
        void OnCollision(const Physics::CollisionReport& report) override;
        SubscriberHelper<Physics::VehicleCollisionsObserver> m_subscription{this};

    private:
        CXR_QelCameraTarget* m_pTarget;
    };

    // What the reference frames are made of, taken from the simulation every frame.
    struct FrameInput {
        static constexpr int kMaxWheels = 8;
        int wheelCount = 0;
        ZUN::GVector3 wheels[kMaxWheels];
        ZUN::GVector3 centreOfMass{0, 0, 0}; // P
        ZUN::GVector3 side{1, 0, 0};          // R0
        ZUN::GVector3 forward{0, 0, 1};       // R2
        ZUN::GVector3 velocity{0, 0, 0};
        float speed = 0.0f;
        ZUN::GVector3 massOffset{0, 0, 0}; // body space
        bool hasRider = false;
        ZUN::GMatrix riderMatrix = ZUN::GMatrix::IDENTITY;
        ZUN::GVector3 riderHeading{0, 0, 1};
        ZUN::GVector3 riderPosition{0, 0, 0};
    };
    static constexpr int kFrameCount = 6;

    // Subscribes to the vehicle simulation's collisions when the vehicle has one.
    explicit CXR_QelCameraTarget(CXR_BaseVehicle* vehicle);
    ~CXR_QelCameraTarget() override;
    CXR_QelCameraTarget(const CXR_QelCameraTarget&) = delete;
    CXR_QelCameraTarget& operator=(const CXR_QelCameraTarget&) = delete;

    // The vehicle's target, made and given to the vehicle when it has none (or one of
    // another kind); null for a null vehicle.
    static CXR_QelCameraTarget* AttachTo(CXR_BaseVehicle* vehicle);
    // The vehicle's race target, or null.
    static CXR_QelCameraTarget* Of(const CXR_BaseVehicle* vehicle);

    // The vehicle the target follows (not owned).
    CXR_BaseVehicle* GetVehicle() const { return m_pVehicle; }
    // The race vehicle behind any target, null for a target that follows no race vehicle.
    static CXR_BaseVehicle* VehicleOf(const cameralib::CXR_BaseTarget* target);

    // Index 0: the followed vehicle's transform of the camera context; 1 to 6: the
    // reference frames (wheels, velocity, falling rider, flat, rider heading, wheels at
    // the centre of mass).
    const ZUN::GMatrix* GetMatrix(uint32_t index) const override;
    // The first wheel's contact point when it stands on a terrain, else the transform's place.
    ZUN::GVector3& GetGroundPoint(ZUN::GVector3& out) const override;
    // Midpoint of the track edges at the vehicle's sample; zero without a sample.
    ZUN::GVector3& GetTrackPoint(ZUN::GVector3& out) const override;
    // Unit track direction at the sample; (0, 0, 1) without one.
    ZUN::GVector3& GetTrackDirection(ZUN::GVector3& out) const override;
    // The sample's side vector; (0, 0, 1) without one.
    ZUN::GVector3& GetSideDirection(ZUN::GVector3& out) const override;
    // The smoothed mean wheel contact.
    float GetGroundFactor() const override { return m_wheelValue.value; }
    // The smoothed, normalised sum of the wheels' contact normals.
    ZUN::GVector3& GetGroundNormal(ZUN::GVector3& out) const override { return out = m_wheelDirection.value; }
    // Centre of the simulation's bounding box in world space; false without a simulation.
    bool GetCenterPoint(ZUN::GVector3& out) const override;
    // The target becomes the followed one: smoothers restarted for the frame time.
    void OnActivate(cameralib::CameraContext& context) override;
    // Every frame before the cameras: the six reference frames.
    void PreUpdate(cameralib::CameraContext& context) override;
    const curvelib::AbstractCurveFollower<ZUN::GVector3>* GetSplineFollower() const override { return &m_follower; }
    curvelib::SampledSplineFollowerWrapper& GetFollowerWrapper() { return m_follower; }

    // The frames from their inputs (frames 3 and 5 only with a rider; otherwise they keep
    // what they hold).
    static void ComputeReferenceFrames(const FrameInput& in, ZUN::GMatrix* frames);
    // The simulation's state as frame inputs; false without a simulation.
    bool ReadFrameInput(FrameInput& out) const;

    // The published variables.
    float GetTurbo() const { return 0.0f; }
    float GetVelocityKmh() const;
    float GetAcceleration() const;
    float GetDeceleration() const { return -GetAcceleration(); }
    float GetRpmFactor() const { return 0.0f; }
    float GetTorqueFactor() const { return 0.0f; }
    float GetKmhVelocityAndTurbo() const { return GetVelocityKmh() * GetTurbo(); }
    float GetCollisionIntensity() const { return m_collision.value; }
    float GetFallTimeRatio() const { return -1.0f; }
    // The rider body's dazement (see RiderBodyOf); 0 without one.
    float GetDazement() const;
    // 1 while the vehicle's rider has come off, else 0.
    float GetRiderFalling() const;

    // The first rider among a simulation's elements, or null.
    static const Physics::Rider* RiderOf(Physics::Vehicle* sim);
    // The body of a bike's rider: the driver element of a simulation that has a rider (cars
    // have a driver but no rider), or null.
    static const Physics::Driver* RiderBodyOf(Physics::Vehicle* sim);

    // The collision smoother takes a contact's strength.
    void FeedCollision(float intensity) { m_collision.Feed(intensity); }
    const Smoother& GetCollisionSmoother() const { return m_collision; }
    const ZUN::GMatrix& GetFrame(int i) const { return m_frames[size_t(i)]; }

private:
    Physics::Vehicle* Simulation() const;

    CollisionListener m_listener{this};
    CXR_BaseVehicle* m_pVehicle;
    Smoother m_collision;
    SingleSmoother<float> m_wheelValue;
    SingleSmoother<float> m_contextValue;
    SingleSmoother<ZUN::GVector3> m_wheelDirection;
    curvelib::SampledSplineFollowerWrapper m_follower;
    ZUN::CGrowableArray<ZUN::GMatrix> m_frames;
};
