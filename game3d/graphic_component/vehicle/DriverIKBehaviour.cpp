/*
 * Poses the driver's bones each frame from the vehicle input. Initialize finds the bones and
 * stores their rest matrices; Update returns the chains to rest, sets body, neck and steering from
 * those matrices, then solves both arms. Since each frame starts from the stored rest pose, turns
 * do not add up from frame to frame. SolveArm reads world positions, lets SolveTwoBone place the
 * elbow, and writes the three arm bones back.
 */
#include "game3d/graphic_component/vehicle/DriverIKBehaviour.h"

#include <algorithm>
#include <cmath>

#include "game3d/graphic_component/gclib/BufferController.h"
#include "game3d/graphic_component/gclib/GraphicItem.h"
#include "game3d/graphic_component/vehicle/AntennaBehaviour.h"
#include "game3d/graphic_component/vehicle/BehaviourInputVehicle.h"
#include "game3d/graphic_component/vehicle/BoneMath.h"
#include "game3d/graphic_component/vehicle/GraphicComponentVehicle.h"
#include "libs/genericlib/Registry.h"

namespace GCLib {

namespace {
const ZUN::TRegistrar<GraphicBehaviourInterface, DriverIKBehaviour> s_registerDriverIK(DriverIKBehaviour::kClassId);

using ZUN::GMatrix;
using ZUN::GVector3;

using namespace BoneMath;

// Origin o, third axis z, first axis up x z, second completing the frame.
GMatrix IKFrame(const GVector3& o, const GVector3& z, const GVector3& up)
{
    // With up (0, 1, 0) and z (0, 0, 1) this gives x = (1, 0, 0), and the second axis comes out as
    // up again.
    const GVector3 x = Unit(Cross(up, z));
    GMatrix m;
    m.SetAxes(x, Cross(z, x), z, o);
    return m;
}
ZUN::CObject3d* Bone(const GraphicItem* item, const char* name)
{
    return item ? item->FindObjectForId(ZUN::CObjectId(name)) : nullptr;
}
} // namespace

bool DriverIKBehaviour::Initialize(GraphicComponentInterface* owner)
{
    if (!GraphicBehaviourInterface::Initialize(owner)) return false;
    auto* vehicle = dynamic_cast<GraphicComponentVehicle*>(owner);
    m_pChassis = vehicle ? vehicle->GetChassisObject() : nullptr;
    const GraphicItem* item = FindItem(ZUN::Hash64("DriverIK"));
    m_pNeck = Bone(item, "BONE_NECK");
    m_pSteering = Bone(item, "BONE_STEERING");
    m_pBody = Bone(item, "BONE_DRIVER");
    // Taken before any Update has moved the bones; a later reading would store a posed matrix as
    // the rest.
    m_mSteeringRest = m_pSteering ? m_pSteering->GetLocalMatrix() : GMatrix::IDENTITY;
    m_mBodyRest = m_pBody ? m_pBody->GetLocalMatrix() : GMatrix::IDENTITY;
    m_mNeckRest = m_pNeck ? m_pNeck->GetLocalMatrix() : GMatrix::IDENTITY;
    const char* names[2][5] = {{"BONE_R_ARM", "BONE_R_FOREARM", "BONE_R_WRIST", "RightHandlePos"},
                               {"BONE_L_ARM", "BONE_L_FOREARM", "BONE_L_WRIST", "LeftHandlePos"}};
    for (int c = 0; c < 2; ++c) {
        Chain& chain = m_Chains[c];
        // Both chains start with the same body bone, so it appears in each and is put back twice
        // by RestPose.
        ZUN::CObject3d* objects[4] = {m_pBody, Bone(item, names[c][0]), Bone(item, names[c][1]), Bone(item, names[c][2])};
        for (int k = 0; k < 4; ++k) {
            ChainElement& e = chain.elements[k];
            e.object = objects[k];
            // A missing element has no rest pose to return to.
            e.rest = e.object ? e.object->GetLocalMatrix() : GMatrix{};
            e.controller = e.object ? BufferController::Attach(e.object) : nullptr;
        }
        chain.wrist = objects[3];
        chain.handle = Bone(item, names[c][3]);
        if (chain.handle) BufferController::Attach(chain.handle);
    }
    return true;
}

void DriverIKBehaviour::RestPose()
{
    // Neck and steering are in no chain and keep their last pose here; Update rebuilds them from
    // their own rest matrices.
    for (const Chain& chain : m_Chains)
        for (const ChainElement& e : chain.elements)
            if (e.object) SetObjectMatrix(e.object, e.rest);
}

void DriverIKBehaviour::Reset() { RestPose(); }

void DriverIKBehaviour::Update(BehaviourInput* input)
{
    // The class id must match before the static_cast below, which checks nothing itself.
    if (!input || input->GetClassId() != BehaviourInputVehicle::kClassId) return;
    // At coarser levels of detail the bones simply stay as the last solved frame left them.
    if (GetObjectLod(m_pChassis) > 1) return;
    const auto* vehicle = static_cast<const BehaviourInputVehicle*>(input);
    RestPose();
    GMatrix m;
    if (m_pBody) {
        GMatrix::Multiply(m, vehicle->IKMatrixA, m_mBodyRest);
        SetObjectMatrix(m_pBody, m);
    }
    if (m_pNeck) {
        GMatrix turn = vehicle->IKMatrixB;
        // Drops the matrix's offset, so the input turns the neck without shifting it.
        turn.SetTranslation(GVector3{0, 0, 0});
        GMatrix::Multiply(m, turn, m_mNeckRest);
        SetObjectMatrix(m_pNeck, m);
    }
    if (m_pSteering) {
        GMatrix turn;
        turn.RotationZ(vehicle->SteeringAngle);
        GMatrix::Multiply(m, turn, m_mSteeringRest);
        SetObjectMatrix(m_pSteering, m);
    }
    // The arms come last, because SolveArm reads world matrices that must already reflect this
    // frame's body and steering.
    SolveArm(kRight);
    SolveArm(kLeft);
}

bool DriverIKBehaviour::SolveTwoBone(const GVector3& s, const GVector3& e, const GVector3& w, GVector3* target,
                                     GVector3* elbow)
{
    const float h = (e - s).Length(), l = (w - e).Length(), t = (*target - s).Length();
    // Written as negated comparisons so that a NaN length is refused along with zero.
    if (!(h > 0.0f) || !(l > 0.0f) || !(t > 0.0f)) return false;
    const GVector3 d = (*target - s) * (1.0f / t);
    // Out of reach: with bones of 3 and 4 and a target at 10, the target moves in to 7 and the
    // elbow sits at 3 on the same line.
    if (h + l <= t) {
        *target = s + d * (h + l);
        *elbow = s + d * h;
        return true;
    }
    // Heron's formula gives the triangle's area, and from it the elbow's height v over the
    // shoulder-target line. Lengths h = 3, l = 4, t = 5 give half = 6, area = 36 (still squared),
    // v = 2 * 6 / 5 = 2.4 and along = 1.8. The clamp to 0 covers a product that turns negative.
    const float half = 0.5f * (t + h + l);
    const float area = std::max(half * (half - t) * (half - h) * (half - l), 0.0f);
    const float v = 2.0f * std::sqrt(area) / t;
    const float along = std::sqrt(std::max(h * h - v * v, 0.0f));
    // The bend keeps the side the elbow is on now.
    const GVector3 line = Unit(w - s);
    // p is the elbow's present offset from the shoulder-wrist line; b is its direction made
    // perpendicular to the new line d.
    const GVector3 p = (e - s) - line * (e - s).Dot(line);
    const GVector3 b = Unit(Cross(Cross(d, p), d));
    *elbow = s + d * along + b * v;
    return true;
}

void DriverIKBehaviour::SolveArm(int index)
{
    const Chain& chain = m_Chains[index];
    ZUN::CObject3d* arm = chain.elements[1].object;
    ZUN::CObject3d* forearm = chain.elements[2].object;
    // A chain without its handle or one of its arm bones keeps its rest pose.
    if (!chain.handle || !arm || !forearm || !chain.wrist) return;
    // All four are copied before any bone is moved, so the solve works on one consistent pose.
    const GMatrix armWorld = GetObjectCachedWorldMatrix(arm);
    const GMatrix forearmWorld = GetObjectCachedWorldMatrix(forearm);
    const GMatrix wristWorld = GetObjectCachedWorldMatrix(chain.wrist);
    const GMatrix handleWorld = GetObjectCachedWorldMatrix(chain.handle);
    const GVector3 s = Row(armWorld, 3), e = Row(forearmWorld, 3), w = Row(wristWorld, 3);
    // A weight of 0.5 aims halfway between the wrist and its handle.
    GVector3 target = w + (Row(handleWorld, 3) - w) * chain.reachWeight;
    GVector3 elbow;
    if (!SolveTwoBone(s, e, w, &target, &elbow)) return;
    // The third axis points from the elbow back to the shoulder, and the bone's old second axis
    // serves as the up hint, which keeps its roll close to the present one.
    SetBoneWorldMatrix(arm, IKFrame(s, Unit(s - elbow), Row(armWorld, 1)));
    SetBoneWorldMatrix(forearm, IKFrame(elbow, Unit(elbow - target), Row(forearmWorld, 1)));
    // The wrist keeps its orientation and only its position changes, to the target as SolveTwoBone
    // may have shortened it.
    GMatrix wrist = wristWorld;
    wrist.SetTranslation(target);
    SetBoneWorldMatrix(chain.wrist, wrist);
}

} // namespace GCLib
