/*
 * Ties an engine object to its record through a controller stored on the object and found again by
 * class id. The class is registered with the controller manager during static initialisation;
 * Attach then finds or creates the controller, and Detach takes it off again. Attach reuses a
 * controller already there, so the first record attached is the one it names.
 */
#include "libs/zunutils/DeformableCollidableController.h"

#include "libs/zunutils/DeformableCollidableObj3d.h"
#include "platform/render/ControllerManager.h"
#include "platform/render/Object3d.h"

namespace {

// A new controller holding the caller's reference.
ZUN::CController* CreateController()
{
    auto* controller = new DeformableCollidableController();
    ZUN::ObjectRef::AddRef(controller);
    return controller;
}

// Known to the engine by id before anything loads a world.
const bool s_registered = (ZUN::ControllerManager::Register(DeformableCollidableController::kClassId,
                                                             &CreateController),
                           true);

} // namespace

DeformableCollidableController* DeformableCollidableController::Find(const ZUN::CObject3d* object)
{
    return object ? static_cast<DeformableCollidableController*>(object->GetControllerById(kClassId)) : nullptr;
}

DeformableCollidableController* DeformableCollidableController::Attach(CDeformableCollidableObj3d* record,
                                                                      ZUN::CObject3d* object)
{
    if (!object) return nullptr;
    DeformableCollidableController* controller = Find(object);
    if (!controller) {
        // Covers an Attach that runs before the static registration, whose turn among other files'
        // initialisers is not fixed.
        if (!ZUN::ControllerManager::IsRegistered(kClassId)) ZUN::ControllerManager::Register(kClassId, &CreateController);
        ZUN::CController* made = ZUN::ControllerManager::Create(kClassId);
        if (!made) return nullptr;
        object->AddController(made);
        ZUN::ObjectRef::Release(made); // the object holds it now
        controller = static_cast<DeformableCollidableController*>(made);
    }
    // Instance records sharing one model all come here; the later ones leave the first one's link
    // alone.
    if (!controller->m_pRecord) controller->m_pRecord = record;
    return controller;
}

void DeformableCollidableController::Detach(CDeformableCollidableObj3d* record, ZUN::CObject3d* object)
{
    DeformableCollidableController* controller = Find(object);
    if (!controller) return;
    if (controller->m_pRecord != record) return; // another record's link
    // Cleared first, so a controller still held elsewhere answers the identity matrix instead of
    // reaching a dead record.
    controller->m_pRecord = nullptr;
    object->RemoveController(kClassId);
}

ZUN::GMatrix DeformableCollidableController::GetMatrix() const
{
    return m_pRecord ? m_pRecord->GetMatrix() : ZUN::GMatrix::IDENTITY;
}
