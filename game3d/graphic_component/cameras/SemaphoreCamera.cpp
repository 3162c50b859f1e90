/*
 * Turns the running count-down's step and elapsed time into a child camera and a position on that
 * child's time line. Activate copies the step lengths into m_durations, and Update reads that
 * copy, so activation has to come first and again whenever the lengths change. In Update, Place
 * finds the group of steps, and Shape bends the progress through it before it is scaled by the
 * child's duration. m_iLastGroup remembers the group last handled, so the followed target changes
 * once per group and not once per frame.
 */
#include "game3d/graphic_component/cameras/SemaphoreCamera.h"

#include "game/race/AbsSemaphoreRaceState.h"
#include "game3d/graphic_component/cameras/RaceViewManger.h"
#include "libs/cameralib/cameras/TimedCamera.h"
#include "libs/cameralib/core/CameraContext.h"
#include "libs/gamelib/AbsRace.h"
#include "platform/engine/Hash.h"

ZUN_METADATA_DEFINE(SemaphoreCamera::SXR_Params, "SemaphoreCamera")
{
    // m_bSwitchTarget is not registered here, so it keeps its default of true unless code sets it.
    c.Parent<cameralib::CXR_CameraSet::SXR_Params>().StructId(SemaphoreCamera::ClassId());
    c.Member("m_iPhaseGrouping", &SXR_Params::m_iPhaseGrouping);
    c.Member("m_fStartSpeed", &SXR_Params::m_fStartSpeed);
    c.Member("m_fMiddleSpeed", &SXR_Params::m_fMiddleSpeed);
    c.Member("m_fEndSpeed", &SXR_Params::m_fEndSpeed);
}

const uint64_t& SemaphoreCamera::ClassId()
{
    // GetClassId hands out this value's address, so it has to be a static and not a temporary.
    static const uint64_t id = ZUN::Hash64("SemaphoreCamera");
    return id;
}

const uint64_t* SemaphoreCamera::SXR_Params::GetClassId() const { return &ClassId(); }

SemaphoreCamera::GroupPlace SemaphoreCamera::Place(int step, float elapsed, int grouping,
                                                   const ZUN::CGrowableArray<float>& durations)
{
    const int g = grouping < 1 ? 1 : grouping;
    const int n = int(durations.Count());
    GroupPlace place;
    place.group = step / g;
    // Whole groups only: five steps by 3 give a count of 1, while step 4 still lands in group 1,
    // which Update then ignores.
    place.groupCount = n / g;
    const int first = place.group * g;
    place.timeInGroup = elapsed;
    for (int i = first; i < step; ++i)
        if (i >= 0 && i < n) place.timeInGroup += durations[size_t(i)];
    for (int i = first; i < first + g; ++i)
        if (i >= 0 && i < n) place.groupLength += durations[size_t(i)];
    return place;
}

float SemaphoreCamera::Shape(float f, float startSpeed, float middleSpeed, float endSpeed)
{
    // Cubic Hermite weights: h00 and h01 carry the end values, h10 and h11 the end slopes. The
    // speeds are slopes over s, which runs 0..1 in half a group, so three speeds of 0.5 give a
    // straight line.
    auto h00 = [](float s) { return 2 * s * s * s - 3 * s * s + 1; };
    auto h10 = [](float s) { return s * s * s - 2 * s * s + s; };
    auto h01 = [](float s) { return -2 * s * s * s + 3 * s * s; };
    auto h11 = [](float s) { return s * s * s - s * s; };
    if (f < 0.5f) {
        const float s = 2.0f * f;
        return h10(s) * startSpeed + h01(s) * 0.5f + h11(s) * middleSpeed;
    }
    const float s = 2.0f * (f - 0.5f);
    return h00(s) * 0.5f + h10(s) * middleSpeed + h01(s) * 1.0f + h11(s) * endSpeed;
}

const AbsSemaphoreRaceState* SemaphoreCamera::Semaphore(cameralib::CameraContext& context) const
{
    if (m_pSemaphore) return m_pSemaphore;
    auto* manager = dynamic_cast<CXR_RaceViewManger*>(context.manager);
    CAbsRace* race = manager && manager->GetRace() ? manager->GetRace() : static_cast<CAbsRace*>(CurrentRace);
    return race ? race->GetSemaphoreState() : nullptr;
}

void SemaphoreCamera::Activate(cameralib::CameraContext& context)
{
    CXR_CameraSet::Activate(context);
    if (const AbsSemaphoreRaceState* semaphore = Semaphore(context)) {
        // Cleared first because a count-down may append its lengths, which would otherwise pile up
        // over activations.
        m_durations.Clear();
        semaphore->GetStepDurations(m_durations);
        m_iLastGroup = 0;
    }
}

void SemaphoreCamera::Update(cameralib::CameraContext& context)
{
    CXR_CameraSet::Update(context);
    const AbsSemaphoreRaceState* semaphore = Semaphore(context);
    const auto* params = static_cast<const SXR_Params*>(GetParams());
    if (!semaphore || !params) return;
    if (params->m_fNearPlane > 0.0f) context.nearPlane = params->m_fNearPlane;
    const GroupPlace place =
        Place(semaphore->GetStepNumber(), semaphore->GetElapsed(), params->m_iPhaseGrouping, m_durations);
    if (place.group < 0 || place.group >= place.groupCount) return;
    RequestIndex(place.group);
    if (place.group != m_iLastGroup) {
        if (params->m_bSwitchTarget && context.manager && context.manager->GetTargetList())
            context.pendingTarget = context.manager->GetTargetList()->GetNextTarget(context.target);
        m_iLastGroup = place.group;
    }
    // A group of no length gives no progress; a child without a time line is left alone.
    if (!(place.groupLength > 0.0f)) return;
    auto* timed = dynamic_cast<cameralib::CXR_TimedCamera*>(GetEntry(size_t(place.group)));
    if (!timed) return;
    const float value = Shape(place.timeInGroup / place.groupLength, params->m_fStartSpeed, params->m_fMiddleSpeed,
                              params->m_fEndSpeed);
    const float duration = timed->GetDuration();
    timed->SetElapsed(value * duration);
    timed->SetTimedDuration(duration);
}
