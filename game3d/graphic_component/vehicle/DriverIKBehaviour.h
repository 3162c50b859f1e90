// The rider's upper body on the car: body and neck turned by the vehicle input's two
// matrices, the steering bone by the steering angle, and each arm bent by a two-bone solve
// so that its wrist reaches its handle.
#pragma once
#include <cstdint>

#include "game3d/graphic_component/gclib/GraphicBehaviourInterface.h"
#include "platform/render/Object3d.h"

namespace GCLib {

class BufferController;

class DriverIKBehaviour : public GraphicBehaviourInterface {
public:
    static constexpr uint32_t kClassId = 0xBCC44426u;
    enum { kRight = 0, kLeft = 1 };

    struct ChainElement {
        ZUN::CObject3d* object = nullptr;
        ZUN::GMatrix rest = ZUN::GMatrix::IDENTITY;
        BufferController* controller = nullptr;
    };
    // Body, arm, forearm, wrist; and the handle the wrist reaches for.
    struct Chain {
        ChainElement elements[4];
        ZUN::CObject3d* handle = nullptr;
        ZUN::CObject3d* wrist = nullptr;
        float reachWeight = 1.0f;
    };

    // Finds the bones of the item "DriverIK"; true once the base set-up succeeded.
    bool Initialize(GraphicComponentInterface* owner) override;
    uint32_t GetClassId() const override { return kClassId; }
    void Update(BehaviourInput* input) override;
    // Every chain element back to its rest pose.
    void Reset() override;

    // How far the wrist goes from its animated place towards the handle (1: all the way).
    void SetReachWeight(int chain, float weight) { m_Chains[chain].reachWeight = weight; }
    const Chain& GetChain(int chain) const { return m_Chains[chain]; }

    // Shoulder S, elbow E, wrist W and target T: the new elbow, in the plane the arm bends
    // in now; a target beyond reach is moved onto the straight arm. False (nothing changed)
    // for an arm or a target of no length.
    static bool SolveTwoBone(const ZUN::GVector3& s, const ZUN::GVector3& e, const ZUN::GVector3& w,
                             ZUN::GVector3* target, ZUN::GVector3* elbow);

private:
    void RestPose();
    void SolveArm(int chain);

    ZUN::CObject3d* m_pChassis = nullptr;
    ZUN::CObject3d* m_pNeck = nullptr;
    ZUN::CObject3d* m_pSteering = nullptr;
    ZUN::CObject3d* m_pBody = nullptr;
    ZUN::GMatrix m_mSteeringRest = ZUN::GMatrix::IDENTITY;
    ZUN::GMatrix m_mBodyRest = ZUN::GMatrix::IDENTITY;
    ZUN::GMatrix m_mNeckRest = ZUN::GMatrix::IDENTITY;
    Chain m_Chains[2];
};

} // namespace GCLib
