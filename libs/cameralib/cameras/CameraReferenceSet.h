// A camera set made of cameras defined elsewhere in the manager's tree, named by path: each
// entry is a camera built from the referenced camera's record.
#pragma once
#include "libs/cameralib/core/CameraSet.h"

namespace cameralib {

class CXR_CameraReferenceSet : public CXR_CameraSet {
public:
    static constexpr size_t kMaxReferences = 32;

    struct SXR_Reference {
        SXR_Reference() = default;
        ~SXR_Reference();
        SXR_Reference(const SXR_Reference& other);
        SXR_Reference& operator=(const SXR_Reference& other);
        // The path of the camera, names separated by backslashes (owned).
        char* szCameraPath = nullptr;
        ZUN_METADATA_DECLARE(SXR_Reference);
    };

    struct SXR_Params : CXR_CameraSet::SXR_Params {
        const uint64_t* GetClassId() const override;
        ZUN::CGrowableArray<SXR_Reference> m_apsReferences;
        ZUN_METADATA_DECLARE(SXR_Params);
    };

    void Update(CameraContext& context) override;
    // Resolves the paths in the manager's tree and builds the entries.
    void AttachBehaviours(CXR_CameraMng* manager) override;
    void Initialise() override;
    // References past the 32 the set can hold, left out at the last attachment.
    size_t GetSkippedReferences() const { return m_skipped; }

private:
    const CXR_Camera::SXR_Params* m_resolved[kMaxReferences] = {};
    size_t m_skipped = 0;
};

} // namespace cameralib
