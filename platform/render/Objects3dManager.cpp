/*
 * Turns an engine class id into a new 3D object and counts, class by class, how many were made.
 * Creation and the count query share one mapping from id to counter slot.
 */
#include "platform/render/Objects3dManager.h"

#include <atomic>

#include "platform/render/Camera.h"
#include "platform/render/FirstPersonCamera.h"

namespace ZUN {

namespace {
// By class: plain objects, cameras, first-person cameras. Worlds and sections are made on
// loading threads.
std::atomic<uint32_t> s_created[3];

// Create indexes the counters with this result unchecked, so each id its switch accepts needs a
// slot here; -1 is for the query, which turns it into a count of 0.
int CountIndex(uint32_t classId)
{
    switch (classId) {
    case CObject3d::kClassObject3d: return 0;
    case CCamera::kClassCamera: return 1;
    case CFirstPersonCamera::kClassFirstPersonCamera: return 2;
    default: return -1;
    }
}
} // namespace

CObject3d* CObjects3dManager::Create(uint32_t classId)
{
    CObject3d* object = nullptr;
    switch (classId) {
    case CObject3d::kClassObject3d: object = new CObject3d(); break;
    case CCamera::kClassCamera: object = new CCamera(); break;
    case CFirstPersonCamera::kClassFirstPersonCamera: object = new CFirstPersonCamera(); break;
    default: return nullptr;
    }
    ObjectRef::AddRef(object);
    ++s_created[CountIndex(classId)];
    return object;
}

uint32_t CObjects3dManager::GetCreatedCount(uint32_t classId)
{
    const int index = CountIndex(classId);
    return index < 0 ? 0 : s_created[index].load();
}

} // namespace ZUN
