// Turns camera records into cameras and camera sets. The game installs its own factory,
// which knows its own kinds and passes every other record on to the library's.
#pragma once
#include "libs/cameralib/core/Camera.h"

namespace cameralib {

class CXR_CameraFactory {
public:
    CXR_CameraFactory() = default;
    // Also stops being the current factory.
    virtual ~CXR_CameraFactory();
    // The camera of the record's kind, initialised from the record (a set's entries
    // included); null for a kind no camera answers to.
    virtual CXR_Camera* Create(const CXR_Camera::SXR_Params* record);
    virtual void Destroy(CXR_Camera* camera);

    static CXR_CameraFactory* GetCurrent();
    static void SetCurrent(CXR_CameraFactory* factory);

protected:
    // Stores the record in the camera and initialises it.
    static CXR_Camera* Finish(CXR_Camera* camera, const CXR_Camera::SXR_Params* record);
};

} // namespace cameralib
