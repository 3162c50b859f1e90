// The cameras shown over the loaded race before its start, in order: the first camera
// opens the sequence and each step of the start lights moves to the next, the last one
// staying until the race's own cameras take over.
#pragma once
#include <cstdint>

#include "libs/cameralib/core/CameraSet.h"
#include "libs/genericlib/Metadata.h"

class CAbsRace;

class StartCameraSet : public cameralib::CXR_CameraSet {
public:
    struct SXR_Params : cameralib::CXR_CameraSet::SXR_Params {
        const uint64_t* GetClassId() const override;
        ZUN_METADATA_DECLARE(SXR_Params);
    };

    static const uint64_t& ClassId(); // "StartCameraSet"

    // The next camera of the sequence becomes current (the first when none is yet) and the
    // set becomes the camera its tree shows. False, nothing changed, for an empty set or one
    // already on its last camera.
    bool Advance();
    // The entry the sequence stands on (asked for at once, current from the next frame); -1
    // before the first advance.
    int GetSequenceIndex() const { return m_iSequence; }

    // The first start camera set in the tree under `root` (itself included), or null.
    static StartCameraSet* FindIn(cameralib::CXR_Camera* root);
    // The start camera set of the race's cameras, or null (no race, no cameras, none in the
    // race's camera files).
    static StartCameraSet* OfRace(const CAbsRace* race);

private:
    int m_iSequence = -1;
};
