/*
 * Makes up to three whip antennas of a car bend with its movement. Initialize finds their bone
 * chains and works out base and tip at rest. The vehicle's physics then drives a spring for each
 * found antenna, and Update turns base and tip into rotations along the chain. Resets are only
 * flagged and carried out at the next spring step, where the car's placement is known. Damage
 * above a limit hides the antennas and stops their springs, and in online races the bones follow
 * the drawn car rather than the simulated one.
 */
#include "game3d/graphic_component/vehicle/AntennaBehaviour.h"

#include <cmath>

#include "game/components/DamageComponent.h"
#include "game3d/graphic_component/gclib/BufferController.h"
#include "game3d/graphic_component/gclib/GraphicItem.h"
#include "game3d/graphic_component/gclib/OwnedGraphicComponent.h"
#include "game3d/graphic_component/vehicle/BoneMath.h"
#include "game3d/graphic_component/vehicle/GraphicComponentVehicle.h"
#include "libs/gamelib/AbsRace.h"
#include "libs/gamelib/BaseVehicle.h"
#include "libs/gamelib/UpdateScheduler.h"
#include "libs/genericlib/Registry.h"

ZUN_METADATA_DEFINE(GCLib::AntennaPhysicData, "GCLib::AntennaPhysicData")
{
    using D = GCLib::AntennaPhysicData;
    c.Member("LongitudinalBounds", &D::LongitudinalBounds);
    c.Member("LongitudinalStiffness", &D::LongitudinalStiffness);
    c.Member("LongitudinalFriction", &D::LongitudinalFriction);
    c.Member("LateralBounds", &D::LateralBounds);
    c.Member("LateralStiffness", &D::LateralStiffness);
    c.Member("LateralFriction", &D::LateralFriction);
    c.Member("Mass", &D::Mass);
}

namespace GCLib {

namespace {
const ZUN::TRegistrar<GraphicBehaviourInterface, AntennaBehaviour> s_registerAntenna(AntennaBehaviour::kClassId);

using ZUN::GMatrix;
using ZUN::GVector3;

using namespace BoneMath;

// First row normalised, third = first x second normalised, second = third x first.
GMatrix Orthonormalised(GMatrix m)
{
    // The first row keeps its direction and the others are fitted to it, which removes scale and
    // shear. The translation in row 3 is left alone.
    const GVector3 x = Unit(Row(m, 0));
    const GVector3 z = Unit(Cross(x, Row(m, 1)));
    SetRow(m, 0, x);
    SetRow(m, 2, z);
    SetRow(m, 1, Cross(z, x));
    return m;
}

// Reads the shared tuning data afresh at each call. It runs at setup and again at a reset, so
// changed values reach an existing spring with its next reset.
void ConfigureSpring(AntennaSpring& spring)
{
    const AntennaPhysicData& d = AntennaPhysicData::Global();
    spring.SetMass(d.Mass);
    spring.SetLongitudinalAxis(d.LongitudinalBounds, d.LongitudinalStiffness, d.LongitudinalFriction);
    spring.SetLateralAxis(d.LateralBounds, d.LateralStiffness, d.LateralFriction);
}

// Ordered from the base to the tip; the position in the list is the bone's index in the chain.
constexpr const char* kBoneNames[AntennaBehaviour::kBones] = {"BONE_ANTENNA_00", "BONE_ANTENNA_01", "BONE_ANTENNA_02",
                                                              "BONE_ANTENNA_03"};
} // namespace

AntennaPhysicData& AntennaPhysicData::Global()
{
    // One set of values shared by all antennas, built at the first call, which makes it
    // independent of the order of static initialisation.
    static AntennaPhysicData data;
    return data;
}

AntennaBehaviour::AntennaBehaviour() = default;

// The link may still be subscribed to the vehicle's physics, which must not call into a destroyed
// behaviour.
AntennaBehaviour::~AntennaBehaviour() { m_LifecycleLink.Detach(); }

const Physics::Vehicle* AntennaBehaviour::OwnerPhysics() const
{
    auto* owned = dynamic_cast<OwnedGraphicComponent<CXR_BaseVehicle>*>(GetOwner());
    const CXR_BaseVehicle* vehicle = owned ? owned->GetOwner() : nullptr;
    return vehicle ? vehicle->GetPhysicsComponent() : nullptr;
}

// An antenna the model lacks is no failure: it is left inactive and skipped later, and the result
// stays true.
bool AntennaBehaviour::Initialize(GraphicComponentInterface* owner)
{
    if (!GraphicBehaviourInterface::Initialize(owner)) return false;
    const char letters[3] = {'A', 'B', 'C'};
    for (int i = 0; i < 3; ++i) {
        m_Antennas[i].Active = SetupAntenna(m_Antennas[i], letters[i]);
        m_Antennas[i].NeedsReset = true;
    }
    return true;
}

bool AntennaBehaviour::SetupAntenna(AntennaState& state, char letter)
{
    const GraphicItem* item = FindItem(ZUN::Hash64((std::string("Antenna") + letter).c_str()));
    if (!item) return false;
    state.BoneCount = 0;
    for (int k = 0; k < kBones; ++k) state.Bones[k] = nullptr;
    // A missing bone ends the chain there: the bones after it are not driven.
    for (int k = 0; k < kBones; ++k) {
        ZUN::CObject3d* bone = item->FindObjectForId(ZUN::CObjectId(kBoneNames[k]));
        if (!bone) break;
        state.Bones[k] = bone;
        state.BoneCount = k + 1;
    }
    if (state.BoneCount == 0) return false;
    for (int k = 0; k < kBones; ++k) {
        // Equal quarters of the line from base to tip: summed along the chain, the bones aim at
        // 0.25, 0.5, 0.75 and 1.0 of it.
        state.SegmentFractions[k] = 0.25f;
        state.RestLocalMatrices[k] = k < state.BoneCount ? state.Bones[k]->GetLocalMatrix() : GMatrix::IDENTITY;
    }
    ConfigureSpring(state.Spring);
    // The tip in bone 0's frame: the chain's rest translations from its end back.
    GVector3 v{0, 0, 0};
    // Starts at the last bone's origin and carries it through each parent frame down to bone 1.
    // Bone 0 then adds only its rotation, because its translation is already part of BasePoint.
    for (int k = state.BoneCount - 1; k >= 1; --k) v.TransformCoordInPlace(Orthonormalised(state.RestLocalMatrices[k]));
    v = Rotate(v, Orthonormalised(state.RestLocalMatrices[0]));
    GVector3 rootOffset{0, 0, 0};
    if (GraphicItem* root = FindItem(ZUN::Hash64("AntennaRoot"))) {
        m_RootPose.Set(root);
        if (const ZUN::CObject3d* bone = root->FindObjectForId(ZUN::CObjectId("Bone")))
            rootOffset = Row(bone->GetLocalMatrix(), 3);
    }
    state.BasePoint = rootOffset + Row(state.RestLocalMatrices[0], 3);
    state.TipPoint = state.BasePoint + v;
    if (ZUN::CObject3d* parent = state.Bones[0]->GetParent()) SetObjectMatrix(parent, parent->GetLocalMatrix());
    return true;
}

// Works in the physics placement, where `p` is the centre of mass. That is why the anchors, which
// are kept in the body's frame, have `c` taken off. Without physics nothing happens and a pending
// reset stays pending.
void AntennaBehaviour::StepPhysics(float dt)
{
    const Physics::Vehicle* physics = OwnerPhysics();
    if (!physics) return;
    const GVector3& p = physics->m_oReference.m_vPos;
    const GMatrix& r = physics->m_oReference.m_mRotation;
    const GVector3& c = physics->m_vCM;
    for (AntennaState& state : m_Antennas) {
        if (!state.Active) continue;
        if (state.NeedsReset) {
            state.Spring.SetAnchors(state.BasePoint - c, state.TipPoint - c);
            ConfigureSpring(state.Spring);
            state.Spring.Reset(p, r);
            state.NeedsReset = false;
        }
        state.Spring.Step(dt, p, r);
    }
}

void AntennaBehaviour::AttachToVehicle()
{
    // Detaching first makes a repeated call safe to follow a change of vehicle: the old
    // subscription ends even when no new vehicle is found.
    m_LifecycleLink.Detach();
    // The lifecycle is published by the simulated physics, which the owner vehicle owns.
    auto* owned = dynamic_cast<OwnedGraphicComponent<CXR_BaseVehicle>*>(GetOwner());
    CXR_BaseVehicle* vehicle = owned ? owned->GetOwner() : nullptr;
    if (Physics::Vehicle* physics = vehicle ? vehicle->GetPhysicsComponent() : nullptr)
        physics->SubscribeLifecycle(m_LifecycleLink);
}

void AntennaBehaviour::OnStepped()
{
    // Hidden antennas and replays do not advance the springs with the physics steps. If there is
    // no current race, the last known step length is used.
    if (m_bHidden || m_bReplayMode) return;
    if (CurrentRace) m_fStepTime = GetRaceStepLength();
    StepPhysics(m_fStepTime);
}

void AntennaBehaviour::Update(BehaviourInput*)
{
    // A step of zero length lets no time pass but hands the springs the car's current placement.
    // It also carries out a pending reset before the bones are placed.
    if (!m_bHidden) StepPhysics(0.0f);
    UpdateBones();
}

void AntennaBehaviour::Reset()
{
    for (AntennaState& state : m_Antennas) state.NeedsReset = true;
    // The damage flag goes with the reset: the antennas it hid are shown again with it.
    if (m_bHidden) m_RootPose.Show();
    m_bHidden = false;
}

// Acts only when the state changes, so the root is not hidden or shown again each frame. A level
// equal to kHideDamage still counts as visible.
bool AntennaBehaviour::ApplyDamage(float level)
{
    if (m_bHidden && level <= kHideDamage) {
        m_RootPose.Show();
        m_bHidden = false;
    } else if (!m_bHidden && level > kHideDamage) {
        m_RootPose.Hide();
        m_bHidden = true;
    }
    return m_bHidden;
}

void AntennaBehaviour::UpdateBones()
{
    auto* owned = dynamic_cast<OwnedGraphicComponent<CXR_BaseVehicle>*>(GetOwner());
    const CXR_BaseVehicle* vehicle = owned ? owned->GetOwner() : nullptr;
    const Physics::Vehicle* physics = vehicle ? vehicle->GetPhysicsComponent() : nullptr;
    const DamageComponent* damage = vehicle ? vehicle->GetDamageComponent() : nullptr;
    if (!physics || !damage) return;
    // The frame the antennas disappear they are not placed.
    const bool wasHidden = m_bHidden;
    // ApplyDamage stands first in the condition because it must run in every frame that gets here,
    // also while the antennas are hidden.
    if (ApplyDamage(damage->GetDamageLevel(ZUN::CObjectId("Damaged Antenna").Get64())) && !wasHidden) return;
    const GVector3& p = physics->m_oReference.m_vPos;
    const GMatrix& r = physics->m_oReference.m_mRotation;
    const GVector3& c = physics->m_vCM;
    GMatrix rigid = r;
    // The body's origin in the world. A body point x lands at p + (x - c) turned by r, the same
    // rule that places the antenna's base below.
    rigid.SetTranslation(p - Rotate(c, r));
    GMatrix inverseRigid;
    if (!D3DXMatrixInverse(&inverseRigid, nullptr, &rigid)) inverseRigid = GMatrix::IDENTITY;
    // Online, the car is drawn at its smoothed placement: the bones follow its top object.
    const ZUN::CObject3d* top = nullptr;
    if (CurrentRace && CurrentRace->IsOnline())
        if (auto* body = dynamic_cast<GraphicComponentVehicle*>(GetOwner()))
            for (top = body->GetChassisObject(); top && top->GetParent();) top = top->GetParent();
    // `top` stays null offline or when the owner has no chassis object, and the points then remain
    // in the physics frame.
    const GMatrix topMatrix = top ? GetObjectDrivingMatrix(top) : GMatrix::IDENTITY;
    for (AntennaState& state : m_Antennas) {
        if (!state.Active) continue;
        Points at{p + Rotate(state.BasePoint - c, r), state.Spring.GetBaseWorldPoint(), state.Spring.GetTipPoint()};
        if (top) at = ToGraphicFrame(at, state.BasePoint, p, r, c, topMatrix);
        const GVector3& a = at.base;
        const GVector3& t = at.tip;
        const GVector3& b = at.springBase;
        GMatrix m = GMatrix::IDENTITY;
        float d = 0.0f;
        for (int k = 0; k < state.BoneCount; ++k) {
            d += state.SegmentFractions[k];
            const GVector3 point = a * (1.0f - d) + t * d;
            // Closer than 0.001 to the spring's base (0.001 squared is 0.000001) the direction has
            // no usable length to normalise, so the bone keeps its last matrix.
            if ((point - b).LengthSq() <= 0.000001f) continue;
            const GVector3 up = Unit(point - b);
            // Builds right-angled axes around the bone's direction, with the car's third axis
            // settling the turn about it.
            const GVector3 side = Unit(Cross(up, Row(r, 2)));
            const GVector3 front = Unit(Cross(up, side));
            GMatrix frame;
            frame.SetAxes(side, up, front, b);
            if (k == 0) ZUN::GMatrix::Multiply(frame, frame, inverseRigid);
            ZUN::GMatrix::Multiply(m, m, state.RestLocalMatrices[k]);
            // Done after each product, so that scale in the rest matrices and rounding do not
            // build up along the chain.
            m = Orthonormalised(m);
            GMatrix world;
            ZUN::GMatrix::Multiply(world, m, frame);
            SetBoneWorldMatrix(state.Bones[k].Get(), world);
        }
    }
}

// Moves the three points from the simulated car to the drawn one. The base is already known in the
// body's frame and goes straight out through `g`; the spring's two points are first taken back
// into that frame.
AntennaBehaviour::Points AntennaBehaviour::ToGraphicFrame(const Points& physicsFrame, const GVector3& basePoint,
                                                          const GVector3& p, const GMatrix& r, const GVector3& c,
                                                          const GMatrix& g)
{
    // Back into the body's frame (the rotation's rows are orthonormal), then out through g.
    auto intoBody = [&](const GVector3& v) {
        const GVector3 d = v - p;
        return GVector3{d.Dot(Row(r, 0)), d.Dot(Row(r, 1)), d.Dot(Row(r, 2))};
    };
    // Where the centre of mass lies under `g`. The body offsets are measured from it, so it is
    // their common origin.
    const GVector3 o = Row(g, 3) + Rotate(c, g);
    return {o + Rotate(basePoint - c, g), o + Rotate(intoBody(physicsFrame.springBase), g),
            o + Rotate(intoBody(physicsFrame.tip), g)};
}

// Turns a bone to a world rotation without moving it: the translation in `world` is ignored and
// the bone keeps its own offset from its parent, so the chain keeps its lengths.
void SetBoneWorldMatrix(ZUN::CObject3d* bone, const ZUN::GMatrix& world)
{
    if (!bone) return;
    GMatrix parent = bone->GetParent() ? GetObjectCachedWorldMatrix(bone->GetParent()) : GMatrix::IDENTITY;
    GMatrix parentRotationT = GMatrix::IDENTITY;
    // Only the 3x3 part is transposed. For a parent whose rows are orthonormal the transpose is
    // the inverse rotation, which makes the product below the bone's rotation relative to its
    // parent.
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) parentRotationT.m[i][j] = parent.m[j][i];
    GMatrix rotation = world;
    rotation.SetTranslation(GVector3{0, 0, 0});
    GMatrix local;
    ZUN::GMatrix::Multiply(local, rotation, parentRotationT);
    local.SetTranslation(Row(GetObjectDrivingMatrix(bone), 3));
    // Restores the last column to 0, 0, 0, 1, so that whatever it held in `world` does not reach
    // the bone.
    local.m[0][3] = local.m[1][3] = local.m[2][3] = 0.0f;
    local.m[3][3] = 1.0f;
    SetObjectMatrix(bone, local);
}

} // namespace GCLib
