/*
 * Finds a camera's external behaviour by class id to pass it its sources, and adds a generic
 * camera to a manager when a playlist set loads.
 */
#include "libs/cameralib/core/MenuCameraHooks.h"

#include <cstdio>

#include "libs/cameralib/behaviours/ExternalSetBehav.h"
#include "libs/cameralib/core/Camera.h"
#include "libs/cameralib/core/ClassIds.h"
#include "libs/genericlib/Memory.h"

namespace cameralib {

bool SetExternalCameraSources(CXR_Camera& camera, const ZUN::GVector3* position, const ZUN::GVector3* direction,
                              const float* third)
{
    for (size_t i = 0; i < camera.GetBehaviourCount(); ++i) {
        CXR_Behaviour* behaviour = camera.GetBehaviour(i);
        const CXR_Behaviour::SXR_Params* record = behaviour ? behaviour->GetParams() : nullptr;
        // Behaviours without a record are passed over; the id match is what allows the cast below.
        if (!record || *record->GetClassId() != ExternalSetBehavClassId()) continue;
        static_cast<CXR_ExternalSetBehav*>(behaviour)->SetSources(position, direction, third);
        return true;
    }
    return false;
}

bool AddMenuCameraPlaylists(CXR_CameraMng::SXR_Params& manager, CXR_PlaylistSet::SXR_Params*& playlistSet,
                            const char* file, const char* tag)
{
    bool loaded = false;
    if (CXR_PlaylistSet::SXR_Params* set = CXR_PlaylistSet::Load(file, tag)) {
        CXR_Camera::SXR_Params* generic = MemNew<CXR_Camera::SXR_Params>();
        if (generic && manager.AddEntry(generic)) {
            // Handed over only once the manager has taken the generic record; otherwise both are
            // deleted here and playlistSet keeps its old value.
            playlistSet = set;
            loaded = true;
        } else {
            MemDeleteObject(generic);
            MemDeleteObject(set);
        }
    }
    // Runs on failure too. At most 64 characters and the terminator are written.
    std::snprintf(manager.m_szCameraName, 65, "%s", kMenuCameraSetName);
    return loaded;
}

} // namespace cameralib
