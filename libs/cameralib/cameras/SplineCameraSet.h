// Spline-attached cameras ordered along the track: the one whose stretch the followed car
// is in is current, and learns how far through its stretch the car is.
#pragma once
#include "libs/cameralib/core/CameraSet.h"

namespace curvelib {
template <typename Point>
class AbstractParametricCurve;
}

namespace cameralib {

class CXR_SplineAttachedCamera;

class CXR_SplineCameraSet : public CXR_CameraSet {
public:
    struct SXR_Params : CXR_CameraSet::SXR_Params {
        SXR_Params();
        const uint64_t* GetClassId() const override;
        ZUN::Metadata::Class* GetEntryClass() const override;
        // Kept with the record; nothing reads it.
        bool m_bUselessBoolean = false;
        ZUN_METADATA_DECLARE(SXR_Params);
    };

    void Update(CameraContext& context) override;
    // Also orders the entries along the manager's track curve and gives each its stretch.
    void AttachBehaviours(CXR_CameraMng* manager) override;

    // The entry whose stretch holds the car's distance, searched from the hint; -1 when
    // none can be (no entries, no curve).
    int FindEntry(int hint) const;
    // How far into the entry's stretch the car is, and the stretch's length.
    void EntryProgress(int index, bool looped, float& distance, float& length) const;
    void SetTargetDistance(float distance) { m_fTargetDistance = distance; }
    // While held, the current entry stays.
    void SetHold(bool hold) { m_bHold = hold; }
    float GetEntryPosition(size_t i) const;

private:
    CXR_SplineAttachedCamera* Entry(size_t i) const;
    void ComputeSplinePositions();
    void SortBySplinePosition();

    const curvelib::AbstractParametricCurve<ZUN::GVector3>* m_pCurve = nullptr;
    float m_fTargetDistance = 0.0f;
    bool m_bHold = false;
};

} // namespace cameralib
