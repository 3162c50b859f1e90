// A car's whip antennas ("AntennaA" to "AntennaC"): each a chain of four bones bent towards
// a tip that a spring moves with the car's accelerations, stepped with the car's physics; an
// antenna damaged beyond half disappears.
#pragma once
#include <cstdint>

#include "game3d/graphic_component/gclib/GraphicBehaviourInterface.h"
#include "game3d/graphic_component/vehicle/ItemSwitch.h"
#include "libs/collisionlib/VehicleObservers.h"
#include "libs/gamelib/AntennaSpring.h"
#include "libs/genericlib/Metadata.h"
#include "libs/genericlib/Publisher.h"
#include "platform/render/Object3d.h"

namespace Physics {
class Vehicle;
}

namespace GCLib {

// A bone's local matrix for a world rotation: the rotation in its parent's cached frame,
// the bone's own translation kept.
void SetBoneWorldMatrix(ZUN::CObject3d* bone, const ZUN::GMatrix& world);

// The springs of every antenna of every car.
struct AntennaPhysicData {
    float LongitudinalBounds = 100.0f;
    float LongitudinalStiffness = 50.0f;
    float LongitudinalFriction = 3.0f;
    float LateralBounds = 100.0f;
    float LateralStiffness = 50.0f;
    float LateralFriction = 5.0f;
    float Mass = 0.5f;
    static AntennaPhysicData& Global();
    ZUN_METADATA_DECLARE(AntennaPhysicData);
};

class AntennaBehaviour : public GraphicBehaviourInterface, public Physics::VehicleLifecycleObserver {
public:
    static constexpr uint32_t kClassId = 0x8BD1E4A2u;
    static constexpr int kBones = 4;
    // Beyond this damage level the antennas are hidden.
    static constexpr float kHideDamage = 0.5f;

    struct AntennaState {
        ZUN::TRef<ZUN::CObject3d> Bones[kBones];
        // Bones present from the first on: a missing bone ends the chain.
        int BoneCount = 0;
        float SegmentFractions[kBones] = {0.25f, 0.25f, 0.25f, 0.25f};
        ZUN::GMatrix RestLocalMatrices[kBones] = {ZUN::GMatrix::IDENTITY, ZUN::GMatrix::IDENTITY,
                                                  ZUN::GMatrix::IDENTITY, ZUN::GMatrix::IDENTITY};
        bool Active = false;
        ZUN::GVector3 BasePoint;
        ZUN::GVector3 TipPoint;
        AntennaSpring Spring;
        bool NeedsReset = true;
    };

    AntennaBehaviour();
    ~AntennaBehaviour() override;

    bool Initialize(GraphicComponentInterface* owner) override;
    uint32_t GetClassId() const override { return kClassId; }
    void Update(BehaviourInput* input) override;
    // Re-anchors every spring at its next step and shows damaged antennas again.
    void Reset() override;

    // The race binder's: steps the springs with every physics step of the owner vehicle.
    void AttachToVehicle();
    // While a replay runs the springs are not stepped by the physics.
    void SetReplayMode(bool replay) { m_bReplayMode = replay; }
    void OnStepped() override;

    // Hides the antennas above half damage, shows them again at or below; true when hidden.
    bool ApplyDamage(float level);
    bool IsHidden() const { return m_bHidden; }
    const AntennaState& GetAntenna(int i) const { return m_Antennas[i]; }
    void StepPhysics(float dt);

    // The antenna's base, spring base and tip moved from the physics' frame (body rotation
    // `r` at `p`, centre of mass `c`) into the frame of the car's top graphic object `g`,
    // which in an online race shows the car where its smoothed placement is, not its body.
    struct Points {
        ZUN::GVector3 base;
        ZUN::GVector3 springBase;
        ZUN::GVector3 tip;
    };
    static Points ToGraphicFrame(const Points& physicsFrame, const ZUN::GVector3& basePoint, const ZUN::GVector3& p,
                                 const ZUN::GMatrix& r, const ZUN::GVector3& c, const ZUN::GMatrix& g);

private:
    bool SetupAntenna(AntennaState& state, char letter);
    void UpdateBones();
    const Physics::Vehicle* OwnerPhysics() const;

    ItemSwitch m_RootPose;
    bool m_bHidden = false;
    bool m_bReplayMode = false;
    AntennaState m_Antennas[3];
    SubscriberHelper<Physics::VehicleLifecycleObserver> m_LifecycleLink{this};
    float m_fStepTime = 1.0f / 120.0f;
};

} // namespace GCLib
