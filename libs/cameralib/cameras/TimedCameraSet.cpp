/*
 * Counts how long the current camera has been shown and moves on when its duration is used up.
 * Update hands the count to the camera, compares it with the duration, runs the base set and then
 * adds the frame's step. TimeUp and Activate both zero the count, may request a random entry, ask
 * the manager for a target and mark a cut. Random picks are reseeded from the clock each time.
 */
#include "libs/cameralib/cameras/TimedCameraSet.h"

#include "libs/cameralib/cameras/TimedCamera.h"
#include "libs/cameralib/core/CameraContext.h"
#include "libs/cameralib/core/CameraMng.h"
#include "libs/cameralib/core/ClassIds.h"
#include "libs/genericlib/Random.h"
#include "platform/engine/Threads.h"

namespace cameralib {

ZUN_METADATA_DEFINE(CXR_TimedCameraSet::SXR_Params, "cameralib::CXR_TimedCameraSetSXR_Params")
{
    c.Parent<CXR_CameraSet::SXR_Params>().StructId(TimedCameraSetClassId());
    c.Member("m_bStartWithRandomCamera", &SXR_Params::m_bStartWithRandomCamera);
    c.Member("m_bRadomizeSequence", &SXR_Params::m_bRadomizeSequence);
    c.Member("m_bRepeat", &SXR_Params::m_bRepeat);
    c.Member("m_bHumanTargetFirst", &SXR_Params::m_bHumanTargetFirst);
    c.Member("m_bRandomTargetThen", &SXR_Params::m_bRandomTargetThen);
    c.Member("m_bRealTime", &SXR_Params::m_bRealTime);
}

const uint64_t* CXR_TimedCameraSet::SXR_Params::GetClassId() const { return &TimedCameraSetClassId(); }

uint64_t ClockMicroseconds()
{
    int64_t count = 0, frequency = 1;
    ZUN::QueryPerformanceCounter(&count);
    ZUN::QueryPerformanceFrequency(&frequency);
    if (frequency <= 0) frequency = 1;
    return uint64_t(int64_t(double(count) / double(frequency) * 1000000.0));
}

void SeedFromClock(uint32_t& seed)
{
    const uint64_t micros = ClockMicroseconds();
    // Folding lets the high word affect the seed too: 0x100000005 microseconds gives 5 ^ 1 = 4.
    seed = uint32_t(micros) ^ uint32_t(micros >> 32);
}

int RandomIndex(uint32_t& seed, int n)
{
    // A draw of 0.5 with n at 5 gives index 2, and a product that reaches n is brought back to n -
    // 1. n must be positive, since 0 would give -1; the callers check the entry count first.
    const int index = int(RandomUnitFloat(&seed) * float(n));
    return index < n ? index : n - 1;
}

CXR_TimedCameraSet::CXR_TimedCameraSet() { SeedFromClock(m_seed); }

void CXR_TimedCameraSet::TimeUp(CameraContext& context)
{
    const SXR_Params& p = Params();
    m_fCameraTime = 0.0f;
    if (p.m_bRadomizeSequence) {
        // An empty set returns before the target changes or a cut is marked.
        if (!GetEntryCount()) return;
        SeedFromClock(m_seed);
        RequestIndex(RandomIndex(m_seed, int(GetEntryCount())));
    } else {
        SelectNextCamera();
    }
    if (context.manager) context.manager->SetCurrentTarget(context.manager->GetTarget(p.m_bRandomTargetThen ? 3 : 1));
    context.MarkCut();
}

void CXR_TimedCameraSet::Update(CameraContext& context)
{
    const int current = GetCurrentIndex();
    // An entry that is not a timed camera has no duration and never times out.
    if (current >= 0 && size_t(current) < GetEntryCount())
        if (auto* timed = dynamic_cast<CXR_TimedCamera*>(GetEntry(size_t(current)))) {
            timed->SetElapsed(m_fCameraTime);
            // The current camera ends as soon as the count reaches its duration, so a duration of
            // 0 ends at the first check.
            if (!(timed->GetDuration() > m_fCameraTime)) TimeUp(context);
        }
    CXR_CameraSet::Update(context);
    // Adding the step last lets the first update after activation see a time of exactly 0.
    m_fCameraTime += Params().m_bRealTime ? context.realTimeStep : context.gameTimeStep;
}

void CXR_TimedCameraSet::Activate(CameraContext& context)
{
    const SXR_Params& p = Params();
    m_fCameraTime = 0.0f;
    CXR_CameraSet::Activate(context);
    if (p.m_bStartWithRandomCamera && GetEntryCount()) {
        SeedFromClock(m_seed);
        RequestIndex(RandomIndex(m_seed, int(GetEntryCount())));
    }
    if (context.manager) context.manager->SetCurrentTarget(context.manager->GetTarget(p.m_bHumanTargetFirst ? 2 : 3));
    context.MarkCut();
}

} // namespace cameralib
