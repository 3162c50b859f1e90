// The TV cameras of one track: the set switches to the camera of the zone the followed
// vehicle has entered.
#pragma once
#include <cstdint>
#include <string>

#include "libs/cameralib/cameras/OldTvCamera.h"
#include "libs/cameralib/cameras/VcrTrack.h"
#include "libs/cameralib/core/CameraSet.h"

class CXR_XmlElement;

namespace cameralib {

class CXR_OldTvCameraSet : public CXR_CameraSet {
public:
    struct SXR_Params : CXR_CameraSet::SXR_Params {
        SXR_Params();
        const uint64_t* GetClassId() const override;

        // Reads a TV camera file ("Version", "DEFAULT_GROUP" and one "CAMERA" per camera)
        // into the set's cameras; false when it cannot be read or has no group. The cameras'
        // after-effect variants go into `library` when one is given and TV after effects
        // are on.
        bool LoadTvCameraFile(const char* path, const char* setName, VirtualCameraLibrary* library = nullptr);
        // The cameras of a TV camera document already read (its root element).
        bool ReadTvCameraDocument(const CXR_XmlElement& root, VirtualCameraLibrary* library = nullptr);
        // The same, then every recorded move the cameras name is loaded into `tracks` (from
        // `trackFolder`). The behaviour count is accepted for the callers' sake; nothing is
        // merged into the cameras. A move that cannot be loaded makes the answer false with
        // its reason in `error` (each refused file, "; " between them); the cameras read and
        // the moves loaded stay.
        bool LoadTvCameras(const char* path, const char* setName, VcrTrackCollection& tracks, const char* trackFolder,
                           const int* behaviourCount, VirtualCameraLibrary* library = nullptr,
                           std::string* error = nullptr);
        // One "CAMERA" element as a new camera record.
        CXR_OldTvCamera::SXR_Params* ReadTvCamera(const CXR_XmlElement& element, int version,
                                                  VirtualCameraLibrary* library = nullptr) const;

        // Whether TV cameras read their after effects from the files (on at start; the race
        // turns it off).
        static void SetTvAfxEnabled(bool enabled);
        static bool IsTvAfxEnabled();

        uint32_t m_uiVersion = 0;
        int m_iReserved = 0;

        ZUN_METADATA_DECLARE(SXR_Params);
    };

    void Update(CameraContext& context) override;
    int GetMode() const override { return MODE_TV; }
    // Set: the set keeps its camera whatever zone the vehicle is in.
    void SetManual(bool manual) { m_bManual = manual; }

private:
    bool m_bManual = false;
};

} // namespace cameralib
