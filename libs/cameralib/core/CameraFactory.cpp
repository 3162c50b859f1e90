#include "libs/cameralib/core/CameraFactory.h"

#include "libs/cameralib/cameras/AnimatedCamera.h"
#include "libs/cameralib/cameras/FallCamera.h"
#include "libs/cameralib/cameras/OldTvCamera.h"
#include "libs/cameralib/cameras/OldTvCameraSet.h"
#include "libs/cameralib/cameras/OrbitCamera.h"
#include "libs/cameralib/cameras/SimpleAnimatedCamera.h"
#include "libs/cameralib/cameras/StillCamera.h"
#include "libs/cameralib/core/CameraSet.h"
#include "libs/cameralib/core/ClassIds.h"
#include "libs/genericlib/Memory.h"

namespace cameralib {

namespace {
CXR_CameraFactory g_libraryCameraFactory;
CXR_CameraFactory* g_currentCameraFactory = &g_libraryCameraFactory;
} // namespace

CXR_CameraFactory::~CXR_CameraFactory()
{
    if (g_currentCameraFactory == this) g_currentCameraFactory = nullptr;
}

CXR_Camera* CXR_CameraFactory::Finish(CXR_Camera* camera, const CXR_Camera::SXR_Params* record)
{
    if (!camera) return nullptr;
    camera->SetParams(record);
    camera->Initialise();
    return camera;
}

// Type names are compared through their ids only; the camera kinds join this table with
// their own code.
CXR_Camera* CXR_CameraFactory::Create(const CXR_Camera::SXR_Params* record)
{
    if (!record) return nullptr;
    const uint64_t id = *record->GetClassId();
    if (id == CameraSetClassId()) return Finish(MemNew<CXR_CameraSet>(), record);
    if (id == TvCameraSetClassId()) return Finish(MemNew<CXR_OldTvCameraSet>(), record);
    if (id == OldTvCameraClassId()) return Finish(MemNew<CXR_OldTvCamera>(), record);
    if (id == StillCameraClassId()) return Finish(MemNew<CXR_StillCamera>(), record);
    if (id == OrbitCameraClassId()) return Finish(MemNew<CXR_OrbitCamera>(), record);
    if (id == FallCameraClassId()) return Finish(MemNew<CXR_FallCamera>(), record);
    if (id == AnimatedCameraClassId()) return Finish(MemNew<CXR_AnimatedCamera>(), record);
    if (id == SimpleAnimatedCameraClassId()) return Finish(MemNew<CXR_SimpleAnimatedCamera>(), record);
    return nullptr;
}

void CXR_CameraFactory::Destroy(CXR_Camera* camera) { MemDeleteObject(camera); }

CXR_CameraFactory* CXR_CameraFactory::GetCurrent() { return g_currentCameraFactory; }
void CXR_CameraFactory::SetCurrent(CXR_CameraFactory* factory)
{
    g_currentCameraFactory = factory ? factory : &g_libraryCameraFactory;
}

} // namespace cameralib
