#include "platform/render/Objects3dManager.h"

#include "platform/render/Camera.h"
#include "platform/render/FirstPersonCamera.h"

namespace ZUN {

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
    return object;
}

} // namespace ZUN
