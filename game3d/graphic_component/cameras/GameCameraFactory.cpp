/*
 * Picks a camera class by comparing the record's class id with each of the race's own kinds,
 * passes the new object and its record through Finish, and lets the base factory handle other ids.
 */
#include "game3d/graphic_component/cameras/GameCameraFactory.h"

#include "game3d/graphic_component/cameras/FinishlineCamera.h"
#include "game3d/graphic_component/cameras/SemaphoreCamera.h"
#include "game3d/graphic_component/cameras/StartCameraSet.h"
#include "libs/genericlib/Memory.h"

cameralib::CXR_Camera* CXR_GameCameraFactory::Create(const cameralib::CXR_Camera::SXR_Params* record)
{
    if (!record) return nullptr;
    const uint64_t id = *record->GetClassId();
    if (id == SemaphoreCamera::ClassId()) return Finish(MemNew<SemaphoreCamera>(), record);
    if (id == FinishlineCamera::ClassId()) return Finish(MemNew<FinishlineCamera>(), record);
    if (id == StartCameraSet::ClassId()) return Finish(MemNew<StartCameraSet>(), record);
    return CXR_CameraFactory::Create(record);
}

CXR_GameCameraFactory& CXR_GameCameraFactory::Instance()
{
    // Built on first use, so the initialiser below can ask for it whatever the order of static
    // initialisation across files.
    static CXR_GameCameraFactory factory;
    return factory;
}

namespace {

// The game's factory is current from the program's start.
const bool s_installed = [] {
    cameralib::CXR_CameraFactory::SetCurrent(&CXR_GameCameraFactory::Instance());
    return true;
}();

} // namespace
