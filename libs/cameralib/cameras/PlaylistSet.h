// A camera set read from a playlist file: playlist cameras riding authored scene paths and
// ordinary camera records, with a default entry the set selects when it becomes current.
#pragma once
#include "libs/cameralib/core/CameraSet.h"

class CXR_XmlElement;

namespace ZUN {
class CWorld;
}

namespace cameralib {

class CXR_PlaylistSet : public CXR_CameraSet {
public:
    struct SXR_Params : CXR_CameraSet::SXR_Params {
        const uint64_t* GetClassId() const override;
        ZUN::TString defaultEntryName;
    };

    // The playlist file's set record (the caller owns it), or null when the file cannot be
    // read or its root is not "Playlists". Elements that cannot be taken are skipped, each
    // with a line in `problems`.
    static SXR_Params* Load(const char* path, const char* tag, ZUN::CGrowableArray<ZUN::TString>* problems = nullptr);
    // The same from a document's root element.
    static SXR_Params* Read(const CXR_XmlElement& root, const char* tag,
                            ZUN::CGrowableArray<ZUN::TString>* problems = nullptr);

    void Activate(CameraContext& context) override;
    // Binds every playlist camera of the set to the world.
    void AttachPlaylistCameras(ZUN::CWorld& world);
};

} // namespace cameralib
