/*
 * Chooses a camera by how far along the track the target is. AttachBehaviours finds each entry's
 * position on the track curve, sorts the entries by it and gives each the stretch up to the next,
 * the last wrapping round to the first. Each frame Update works out the target's distance, lets
 * FindEntry walk from the current entry to the one whose stretch holds it, and feeds that entry
 * the progress from EntryProgress. Both lookups rely on the sorted order.
 */
#include "libs/cameralib/cameras/SplineCameraSet.h"

#include <cmath>
#include <cstdio>
#include <utility>

#include "libs/cameralib/cameras/SplineAttachedCamera.h"
#include "libs/cameralib/core/CameraContext.h"
#include "libs/cameralib/core/CameraMng.h"
#include "libs/cameralib/core/ClassIds.h"
#include "libs/cameralib/core/VectorOps.h"
#include "libs/cameralib/targets/BaseTarget.h"
#include "libs/collisionlib/AbstractCurveFollower.h"
#include "libs/collisionlib/SampledSplineWrapper.h"

namespace cameralib {

ZUN_METADATA_DEFINE(CXR_SplineCameraSet::SXR_Params, "SplineCameraSet")
{
    c.Parent<CXR_CameraSet::SXR_Params>().StructId(SplineCameraSetClassId());
    c.Member("m_bUselessBoolean", &SXR_Params::m_bUselessBoolean);
}

CXR_SplineCameraSet::SXR_Params::SXR_Params()
{
    std::snprintf(m_szAfxVirtualCameraName, sizeof m_szAfxVirtualCameraName, "%s", "Track");
}

const uint64_t* CXR_SplineCameraSet::SXR_Params::GetClassId() const { return &SplineCameraSetClassId(); }

ZUN::Metadata::Class* CXR_SplineCameraSet::SXR_Params::GetEntryClass() const
{
    return CXR_SplineAttachedCamera::SXR_Params::GetMetaClass();
}

CXR_SplineAttachedCamera* CXR_SplineCameraSet::Entry(size_t i) const
{
    return dynamic_cast<CXR_SplineAttachedCamera*>(GetEntry(i));
}

float CXR_SplineCameraSet::GetEntryPosition(size_t i) const
{
    const CXR_SplineAttachedCamera* e = Entry(i);
    return e ? e->GetSplinePosition() : -1.0f;
}

void CXR_SplineCameraSet::ComputeSplinePositions()
{
    for (size_t i = 0; i < GetEntryCount(); ++i)
        if (CXR_SplineAttachedCamera* e = Entry(i)) {
            const auto* p = static_cast<const CXR_SplineAttachedCamera::SXR_Params*>(e->GetParams());
            // -1 marks an entry without a place; it sorts ahead of positions of 0 or more.
            e->SetSplinePosition(m_pCurve && p ? m_pCurve->GetParameter(p->m_vActivationPoint) : -1.0f);
        }
}

void CXR_SplineCameraSet::SortBySplinePosition()
{
    const size_t n = GetEntryCount();
    if (n < 2) return;
    // The records are kept in the entries' order when every record made an entry.
    auto* params = const_cast<SXR_Params*>(static_cast<const SXR_Params*>(GetParams()));
    const bool records = params && params->psCameras.Count() == n;
    for (bool swapped = true; swapped;) {
        swapped = false;
        // Only a strictly greater position swaps, so entries at equal positions keep their order
        // and the loop can end.
        for (size_t i = 0; i + 1 < n; ++i)
            if (GetEntryPosition(i) > GetEntryPosition(i + 1)) {
                SwapEntries(i, i + 1);
                if (records) std::swap(params->psCameras[i], params->psCameras[i + 1]);
                swapped = true;
            }
    }
}

void CXR_SplineCameraSet::AttachBehaviours(CXR_CameraMng* manager)
{
    CXR_CameraSet::AttachBehaviours(manager);
    m_pCurve = manager ? manager->GetTrackCurve() : nullptr;
    // Without a track curve nothing can be placed: every entry keeps no stretch.
    if (!m_pCurve) return;
    // Positions must exist before the sort, and the sort must precede the durations, since each is
    // measured to the next entry.
    ComputeSplinePositions();
    SortBySplinePosition();
    const size_t n = GetEntryCount();
    const float curveLength = m_pCurve->GetLength();
    for (size_t i = 0; i < n; ++i) {
        CXR_SplineAttachedCamera* e = Entry(i);
        if (!e) continue;
        const float a = GetEntryPosition(i), b = GetEntryPosition((i + 1) % n);
        // On a curve of 1000 with entries at 100, 400 and 900 the durations are 300, 500 and 200,
        // the last being (1000 - 900) + 100. A lone entry is its own neighbour and gets the full
        // 1000.
        e->SetTimedDuration(b > a ? b - a : (curveLength - a) + b);
    }
    SortBySplinePosition();
}

int CXR_SplineCameraSet::FindEntry(int hint) const
{
    const int n = int(GetEntryCount());
    if (n == 0) return -1;
    if (n == 1) return 0;
    if (!m_pCurve) return -1;
    const float x = m_fTargetDistance;
    // Starting from the current entry keeps the walk short while the target moves steadily; a hint
    // of -1 starts at entry 0.
    int i = hint > 0 ? hint % n : 0;
    for (int step = 0; step < 999; ++step) {
        const float a = GetEntryPosition(size_t(i)), b = GetEntryPosition(size_t((i + 1) % n));
        if (b >= a) {
            if (x >= b)
                i = (i + 1) % n;
            else if (x < a)
                i = (i + n - 1) % n;
            else
                return i;
        } else {
            // The stretch that wraps over the end of the track.
            if (x < b || x > a) return i;
            // Outside the wrapping stretch, step towards its nearer end. With entries at 100, 400
            // and 900, a distance of 200 is nearer 100, so the walk goes from entry 2 to entry 0.
            i = std::fabs(x - b) <= std::fabs(x - a) ? (i + 1) % n : (i + n - 1) % n;
        }
    }
    // Out of steps, the hint goes back as given, -1 included.
    return hint;
}

void CXR_SplineCameraSet::EntryProgress(int index, bool looped, float& distance, float& length) const
{
    // Needs at least one entry, as the count is the divisor.
    const int n = int(GetEntryCount());
    const float a = GetEntryPosition(size_t(index)), b = GetEntryPosition(size_t((index + 1) % n));
    const float d = m_fTargetDistance;
    if (b > a) {
        distance = d - a;
        length = b - a;
        return;
    }
    const float curveLength = m_pCurve ? m_pCurve->GetLength() : 0.0f;
    length = (curveLength - a) + b;
    // For the stretch from 900 to 100 on a curve of 1000, length 200, a looped track gives 50 at
    // distance 950 and 150 at distance 50. An open track is not driven across the join, so
    // progress is 0 near its end and the full 200 near its start.
    if (looped)
        distance = b > d ? (curveLength - a) + d : d - a;
    else
        distance = std::fabs(d - b) > std::fabs(d - a) ? 0.0f : length;
}

void CXR_SplineCameraSet::Update(CameraContext& context)
{
    // Set first because FindEntry and EntryProgress both read it.
    m_fTargetDistance = context.targetState.track.trackLength - context.targetState.track.distanceToEnd;
    if (context.target) {
        if (GetEntryCount() == 0) {
            const ZUN::GVector3 car = RowOf(*context.target->GetMatrix(0), 3);
            context.position = car + ZUN::GVector3{4, 4, 4};
            context.interest = car;
            CXR_CameraSet::Update(context);
        } else if (const auto* follower = context.target->GetSplineFollower()) {
            const int current = GetCurrentIndex();
            const int hint = current >= 0 && size_t(current) < GetEntryCount() ? current : -1;
            const int index = m_bHold ? hint : FindEntry(hint);
            if (index < 0) {
                context.trackParameter = 0.0f;
            } else {
                RequestIndex(index);
                const auto* wrapper = dynamic_cast<const curvelib::SampledSplineWrapper*>(follower->m_pCurve);
                float distance = 0.0f, length = 0.0f;
                EntryProgress(index, wrapper && wrapper->IsLooped(), distance, length);
                // Without a track curve a lone entry stays at -1 and its length comes out as (0 +
                // 1) - 1 = 0; the follower's own curve then supplies one.
                if (length == 0.0f && follower->m_pCurve) length = follower->m_pCurve->GetLength();
                context.trackParameter = distance;
                if (CXR_SplineAttachedCamera* e = Entry(size_t(index))) {
                    // Both values are distances along the track, not seconds, and are set before
                    // the base update below runs.
                    e->SetElapsed(distance);
                    e->SetTimedDuration(length);
                }
            }
        }
    }
    CXR_CameraSet::Update(context);
}

} // namespace cameralib
