// The two hooks the menus use on their 3D backdrop's cameras: handing a camera's
// externally driven behaviour the values it follows, and starting the menu camera manager
// with the camera playlists of the backdrop scene.
#pragma once
#include "libs/cameralib/cameras/PlaylistSet.h"
#include "libs/cameralib/core/CameraMng.h"
#include "platform/engine/Math.h"

namespace cameralib {

class CXR_Camera;

// Gives the camera's first externally driven behaviour the three sources (null sources
// hand control back). False, nothing changed, when the camera has no such behaviour.
bool SetExternalCameraSources(CXR_Camera& camera, const ZUN::GVector3* position, const ZUN::GVector3* direction,
                              const float* third);

// The set name every menu camera manager takes.
constexpr const char* kMenuCameraSetName = "Menu";

// Loads the playlist set of the file (tag as in its records); when it loads, appends a
// generic camera record to the manager's records and hands the set record over through
// `playlistSet` (the caller owns it). The manager's set is named "Menu" in every case.
// False when the file did not load.
bool AddMenuCameraPlaylists(CXR_CameraMng::SXR_Params& manager, CXR_PlaylistSet::SXR_Params*& playlistSet,
                            const char* file, const char* tag);

} // namespace cameralib
