/*
 * Makes the camera that belongs to a parameter record and keeps track of which factory is in use.
 * Create picks the class by the record's class id, and Finish ties the new camera to its record
 * and initialises it. A derived factory can override Create, handle its own ids and hand the rest
 * to this one. Until another factory is set, the library's own instance is the current one.
 */
#include "libs/cameralib/core/CameraFactory.h"

#include "libs/cameralib/cameras/AnimatedCamera.h"
#include "libs/cameralib/cameras/CameraReferenceSet.h"
#include "libs/cameralib/cameras/CelebrationCamera.h"
#include "libs/cameralib/cameras/FallCamera.h"
#include "libs/cameralib/cameras/InternalCamera.h"
#include "libs/cameralib/cameras/OldTvCamera.h"
#include "libs/cameralib/cameras/OldTvCameraSet.h"
#include "libs/cameralib/cameras/OrbitCamera.h"
#include "libs/cameralib/cameras/PhysicCockpitCamera.h"
#include "libs/cameralib/cameras/PlaylistCamera.h"
#include "libs/cameralib/cameras/PlaylistSet.h"
#include "libs/cameralib/cameras/RearCamera.h"
#include "libs/cameralib/cameras/SimpleAnimatedCamera.h"
#include "libs/cameralib/cameras/SplineAttachedCamera.h"
#include "libs/cameralib/cameras/SplineCamera.h"
#include "libs/cameralib/cameras/SplineCameraSet.h"
#include "libs/cameralib/cameras/SplineTVCamera.h"
#include "libs/cameralib/cameras/StillCamera.h"
#include "libs/cameralib/cameras/TimedCameraSet.h"
#include "libs/cameralib/cameras/Tmx2001Camera.h"
#include "libs/cameralib/cameras/VcrPlayerCamera.h"
#include "libs/cameralib/core/CameraSet.h"
#include "libs/cameralib/core/ClassIds.h"
#include "libs/genericlib/Memory.h"

namespace cameralib {

namespace {
CXR_CameraFactory g_libraryCameraFactory;
// Initialised with a constant address, so it is already set when other files' static constructors
// run.
CXR_CameraFactory* g_currentCameraFactory = &g_libraryCameraFactory;
} // namespace

CXR_CameraFactory::~CXR_CameraFactory()
{
    // GetCurrent returns null from here until SetCurrent is called again. Destroying a factory
    // that is not current leaves the current one in place.
    if (g_currentCameraFactory == this) g_currentCameraFactory = nullptr;
}

CXR_Camera* CXR_CameraFactory::Finish(CXR_Camera* camera, const CXR_Camera::SXR_Params* record)
{
    if (!camera) return nullptr;
    // The record must be set first, because Initialise builds the behaviours and target provider
    // from it. The camera keeps only this pointer and no copy, so the record has to stay alive as
    // long as the camera uses it.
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
    // Ids are matched exactly, so a record class derived from one of these but with its own id is
    // not treated as its base kind. A new kind needs its own test here, or its records end at the
    // null return.
    if (id == CameraSetClassId()) return Finish(MemNew<CXR_CameraSet>(), record);
    if (id == TvCameraSetClassId()) return Finish(MemNew<CXR_OldTvCameraSet>(), record);
    if (id == OldTvCameraClassId()) return Finish(MemNew<CXR_OldTvCamera>(), record);
    if (id == StillCameraClassId()) return Finish(MemNew<CXR_StillCamera>(), record);
    if (id == OrbitCameraClassId()) return Finish(MemNew<CXR_OrbitCamera>(), record);
    if (id == FallCameraClassId()) return Finish(MemNew<CXR_FallCamera>(), record);
    if (id == AnimatedCameraClassId()) return Finish(MemNew<CXR_AnimatedCamera>(), record);
    if (id == SimpleAnimatedCameraClassId()) return Finish(MemNew<CXR_SimpleAnimatedCamera>(), record);
    if (id == InternalCameraClassId()) return Finish(MemNew<CXR_InternalCamera>(), record);
    if (id == PhysicCockpitCameraClassId()) return Finish(MemNew<CXR_PhysicCockpitCamera>(), record);
    if (id == RearCameraClassId()) return Finish(MemNew<CXR_RearCamera>(), record);
    if (id == Tmx2001CameraClassId()) return Finish(MemNew<CXR_Tmx2001Camera>(), record);
    if (id == CelebrationCameraClassId()) return Finish(MemNew<CXR_CelebrationCamera>(), record);
    if (id == TimedCameraSetClassId()) return Finish(MemNew<CXR_TimedCameraSet>(), record);
    if (id == SplineCameraClassId()) return Finish(MemNew<CXR_SplineCamera>(), record);
    if (id == SplineTVCameraClassId()) return Finish(MemNew<CXR_SplineTVCamera>(), record);
    if (id == SplineAttachedCameraClassId()) return Finish(MemNew<CXR_SplineAttachedCamera>(), record);
    if (id == SplineCameraSetClassId()) return Finish(MemNew<CXR_SplineCameraSet>(), record);
    if (id == VcrPlayerCameraClassId()) return Finish(MemNew<CXR_VcrPlayerCamera>(), record);
    if (id == PlaylistSetClassId()) return Finish(MemNew<CXR_PlaylistSet>(), record);
    if (id == PlaylistCameraClassId()) return Finish(MemNew<CXR_PlaylistCamera>(), record);
    if (id == CameraReferenceSetClassId()) return Finish(MemNew<CXR_CameraReferenceSet>(), record);
    // "TimedCamera", "Tmx2001FallCamera" and the game cameras' own base record make no camera.
    return nullptr;
}

// Counterpart of the MemNew calls in Create; the virtual destructor of CXR_Camera lets a set or
// any other kind be deleted through the base pointer.
void CXR_CameraFactory::Destroy(CXR_Camera* camera) { MemDeleteObject(camera); }

CXR_CameraFactory* CXR_CameraFactory::GetCurrent() { return g_currentCameraFactory; }
void CXR_CameraFactory::SetCurrent(CXR_CameraFactory* factory)
{
    // Passing null brings the library's factory back, so a caller can undo its own installation
    // without knowing the default.
    g_currentCameraFactory = factory ? factory : &g_libraryCameraFactory;
}

} // namespace cameralib
