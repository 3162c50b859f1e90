#include "platform/render/WaterMeshController.h"

#include "platform/render/Object3d.h"
#include "platform/render/WaterSimulation.h"

namespace ZUN {

bool WaterMeshController::IsSimulationEnabled() { return WaterSimulation::GetInstance().IsEnabled(); }

bool WaterMeshController::AddFromObject(CObject3d* object)
{
    if (!object || !object->GetMeshArray()) return false;
    if (Of(object)) return true;
    auto* controller = new WaterMeshController();
    ObjectRef::AddRef(controller);
    const bool added = object->AddController(controller);
    ObjectRef::Release(controller);
    return added;
}

WaterMeshController* WaterMeshController::Of(const CObject3d* object)
{
    return object ? dynamic_cast<WaterMeshController*>(object->GetControllerById(kControllerId)) : nullptr;
}

bool WaterMeshController::IsVisible(const GVector3& cameraPosition)
{
    m_cameraPosition = cameraPosition;
    return m_bVisible;
}

float WaterMeshController::GetDistToCamera() const
{
    const GVector3 at = GetOwner() ? GetOwner()->GetWorldPosition() : GVector3{};
    return (at - m_cameraPosition).Length();
}

void WaterMeshController::PrepareToRender()
{
    m_bPrepared = true;
    ++m_prepares;
}

void WaterMeshController::AddWheelsPos(const CGrowableArray<GVector4>& positions)
{
    m_wheels.clear();
    for (size_t i = 0; i < positions.Count(); ++i) m_wheels.push_back(positions[i]);
    ++m_handOvers;
}

void WaterMeshController::ResetWheelsPos()
{
    m_wheels.clear();
    ++m_resets;
}

void WaterMeshController::UpdateMesh(float elapsed)
{
    ++m_updates;
    m_lastElapsed = elapsed;
}

} // namespace ZUN
