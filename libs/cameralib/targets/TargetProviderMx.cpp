/*
 * Adds a sideways offset to one target matrix and then levels the result. The offset lives from
 * frame to frame and moves towards its wanted value by a filtered ground weight, so Init has to
 * set up the filter before the first Update.
 */
#include "libs/cameralib/targets/TargetProviderMx.h"

#include <algorithm>

#include "libs/cameralib/core/CameraContext.h"
#include "libs/cameralib/core/ClassIds.h"
#include "libs/cameralib/core/VectorOps.h"
#include "libs/cameralib/targets/BaseTarget.h"

namespace cameralib {

const uint64_t* CXR_TargetProviderMx::SXR_Params::GetClassId() const { return &TargetProviderMxClassId(); }

ZUN_METADATA_DEFINE(CXR_TargetProviderMx::SXR_Params, "cameralib::CXR_TargetProviderMxSXR_Params")
{
    c.Parent<CXR_TargetProvider::SXR_Params>().StructId(TargetProviderMxClassId());
    c.Member("m_fShiftDelta", &SXR_Params::m_fShiftDelta);
    c.Member("m_fSpeedFactor", &SXR_Params::m_fSpeedFactor);
    c.Member("m_fSpeedThreshold", &SXR_Params::m_fSpeedThreshold);
    c.Member("m_fHeightThreshold", &SXR_Params::m_fHeightThreshold);
}

void CXR_TargetProviderMx::Init(const CXR_TargetProvider::SXR_Params* params)
{
    CXR_TargetProvider::Init(params);
    m_grounded.m_fHalvingTime = 0.1f;
    m_grounded.m_fTimeStep = 0.016f;
    // Matches the two values above: 1 - 2^(-0.016 / 0.1) = 0.10497. Changing either of them means
    // working this out again.
    m_grounded.m_fFactor = 0.10497493f;
}

void CXR_TargetProviderMx::Update(CameraContext& context)
{
    // The unchecked cast relies on the factory, which pairs this class only with records that
    // report its id.
    const auto* p = static_cast<const SXR_Params*>(GetParams());
    if (!context.target || !p) return;
    const ZUN::GMatrix* m = context.target->GetMatrix(p->m_uiTargetIndex);
    if (!m) return;
    ZUN::GMatrix frame = *m;

    // Leaning into a corner at speed shifts the frame towards the outside of the turn.
    ZUN::GVector3 shift{0, 0, 0};
    const float speed = context.target->GetSpeed();
    if (speed > p->m_fSpeedThreshold) {
        const ZUN::GVector3 r = RowOf(frame, 0);
        float k = -r.y * speed * p->m_fSpeedFactor;
        // The limit follows the sign of the tilt. With the default record, a tilt of 0.1 at speed
        // 50 gives -1, while speed 100 gives -2 and is held at -1.5.
        k = r.y > 0.0f ? std::max(k, -p->m_fShiftDelta) : std::min(k, p->m_fShiftDelta);
        shift = {r.x * k, 0.0f, r.z * k};
    }
    ZUN::GVector3 ground;
    context.target->GetGroundPoint(ground);
    const float height = frame.m[3][1] - ground.y;
    const float w = m_grounded.Update(p->m_fHeightThreshold > height ? 1.0f : 0.0f, context.gameTimeStep).m_fValue;
    // The weight is the share of the gap closed in this frame: from 1 towards 1.5 at weight 0.5
    // gives 1.25. At weight 0 the offset stays as it is.
    m_shiftOffset.x += (shift.x - m_shiftOffset.x) * w;
    m_shiftOffset.y += (0.0f - m_shiftOffset.y) * w;
    m_shiftOffset.z += (shift.z - m_shiftOffset.z) * w;
    frame.m[3][0] += m_shiftOffset.x;
    frame.m[3][1] += m_shiftOffset.y;
    frame.m[3][2] += m_shiftOffset.z;
    // Both flags are fixed here; the record's own suppress settings are not consulted.
    LevelFrame(m_matrix, frame, true, true);
}

} // namespace cameralib
