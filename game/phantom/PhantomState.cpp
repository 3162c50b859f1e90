/*
 * Fills a pose from the physics vehicle and mixes two poses into one for the moments between them.
 * Both derived kinds run the base Reset or Capture first and then set their own fields, so the
 * pose itself is worked out in one place.
 */
#include "game/phantom/PhantomState.h"

#include "libs/genericlib/ObjectId.h"
#include "libs/physics/DetachablePart.h"
#include "libs/physics/InputHandler.h"
#include "libs/physics/Vehicle.h"

namespace Phantom {

void State::Reset()
{
    position = ZUN::GVector3::ZERO;
    rotation = ZUN::GQuaternion::IDENTITY;
}

void State::Capture(const Physics::Vehicle& vehicle)
{
    const CReference& frame = vehicle.m_oReference;
    rotation = frame.m_qOrientation;
    const ZUN::GMatrix& r = frame.m_mRotation;
    const ZUN::GVector3& cm = vehicle.m_vCM;
    for (int axis = 0; axis < 3; ++axis) {
        // The offset is multiplied as a row vector, which turns it from the car's axes into the
        // world's. For an unturned car at (10, 0, 0) with an offset of (0, 0.5, 0), the position
        // becomes (10, -0.5, 0).
        const float turned = r.m[0][axis] * cm.x + r.m[1][axis] * cm.y + r.m[2][axis] * cm.z;
        (&position.x)[axis] = (&frame.m_vPos.x)[axis] - turned;
    }
}

void State::Blend(float t, const State& a, const State& b)
{
    position = a.position + (b.position - a.position) * t;
    D3DXQuaternionSlerp(&rotation, &a.rotation, &b.rotation, t);
}

} // namespace Phantom

void SinglePlayerGhostState::Reset()
{
    Phantom::State::Reset();
    throttleOn = mainBrakeOn = secondaryBrakeOn = false;
    extra = 0.0f;
}

void SinglePlayerGhostState::Capture(const Physics::Vehicle& vehicle)
{
    Phantom::State::Capture(vehicle);
    static const ZUN::CObjectId kInputHandler("InputHandler");
    const auto* handler = dynamic_cast<const Physics::InputHandler*>(vehicle.FindElement(kInputHandler));
    // Without an input handler, or without actions, all three pedals read as released.
    const Physics::InputHandler::DriverActions* actions = handler ? handler->GetActions() : nullptr;
    throttleOn = actions && actions->Throttle > kPressed;
    mainBrakeOn = actions && actions->MainBrake > kPressed;
    secondaryBrakeOn = actions && actions->SecondaryBrake > kPressed;
    const auto& parts = vehicle.GetDetachableParts();
    if (parts.Count() > 2 && parts[2]) extra = parts[2]->GetSwingSpeed();
}

void NetPhantomState::Reset()
{
    Phantom::State::Reset();
    tick = 0;
    distance = 0.0f;
}

void NetPhantomState::Capture(const Physics::Vehicle& vehicle)
{
    Phantom::State::Capture(vehicle);
    velocity = vehicle.m_oReference.m_vSpeed;
    // A caller that has values for these two must set them after Capture, not before.
    tick = 0;
    distance = 0.0f;
}
