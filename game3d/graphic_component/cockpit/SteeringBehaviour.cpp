/*
 * Turns the wheel step by step: each update multiplies a small rotation onto the matrix every
 * object already has. The angle used last is kept in the behaviour, and the difference to the new
 * one, in radians, is the step.
 */
#include "game3d/graphic_component/cockpit/SteeringBehaviour.h"

#include "game3d/graphic_component/gclib/BufferController.h"
#include "game3d/graphic_component/gclib/GraphicItem.h"
#include "game3d/graphic_component/vehicle/CockpitBehaviourInput.h"
#include "libs/genericlib/Memory.h"
#include "libs/genericlib/Registry.h"

namespace GCLib {

namespace {

// The axis code is a template argument because a creator is registered as a plain function, with
// no place to carry it.
template <int Code>
GraphicBehaviourInterface* MakeSteering()
{
    return MemNew<SteeringBehaviour>(Code);
}

template <int... Codes>
bool RegisterAxes(std::integer_sequence<int, Codes...>)
{
    auto* registry = ZUN::TRegistry<GraphicBehaviourInterface>::GetInstance();
    if (!registry) return false;
    (registry->RegisterCreator(SteeringBehaviour::kAxisClassIds[Codes], &MakeSteering<Codes>), ...);
    return true;
}

const bool s_registerSteering = RegisterAxes(std::make_integer_sequence<int, 6>());

} // namespace

void SteeringBehaviour::Update(BehaviourInput* input)
{
    GraphicItem* item = GetItem(0);
    // Returning here leaves m_fLastAngle alone, so the next valid update makes up the whole
    // change: from 0.1 to 0.4 it turns by 0.3.
    if (!item || !input || input->GetClassId() != CockpitBehaviourInput::kClassId) return;
    const float angle = static_cast<const CockpitBehaviourInput*>(input)->SteeringAngle;
    const float d = angle - m_fLastAngle;
    ZUN::GMatrix r;
    switch (m_iAxisCode) {
    case 0: D3DXMatrixRotationZ(&r, d); break;
    case 1: D3DXMatrixRotationY(&r, d); break;
    case 2: D3DXMatrixRotationX(&r, d); break;
    case 3: D3DXMatrixRotationZ(&r, -d); break;
    case 4: D3DXMatrixRotationY(&r, -d); break;
    default: D3DXMatrixRotationX(&r, -d); break;
    }
    for (size_t i = 0; i < item->GetObjectCount(); ++i) {
        ZUN::CObject3d* object = item->GetEntry(i).object;
        if (!object) continue;
        const BufferController* c = BufferController::Get(object);
        // The buffered matrix is preferred as the base for the step; the local matrix serves when
        // there is none.
        const ZUN::GMatrix* buffered = c ? c->GetBufferedMatrix(0) : nullptr;
        const ZUN::GMatrix m = buffered ? *buffered : object->GetLocalMatrix();
        ZUN::GMatrix turned;
        D3DXMatrixMultiply(&turned, &r, &m);
        SetObjectMatrix(object, turned);
    }
    // Stored after the loop.
    m_fLastAngle = angle;
}

} // namespace GCLib
