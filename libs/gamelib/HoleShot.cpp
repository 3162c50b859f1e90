/*
 * Records once per race when the vehicle comes within reach of the track's hole-shot distance.
 * Update tests the current spline sample on each step until it succeeds, then sets AlreadyTaken,
 * which HighlightsDetector reads and Reset clears.
 */
#include "libs/gamelib/HoleShot.h"

#include "game/gamedata/results/AbsVehicleResults.h"
#include "libs/gamelib/PlayComponent.h"
#include "libs/genericlib/Memory.h"
#include "libs/genericlib/MetadataRegistration.h"

ZUN_METADATA_DEFINE(HoleShot::Params, "HoleShotParams")
{
    c.Parent<PlayElement::Params>().StructId(ZUN::Hash64("HoleShotParams"));
    c.Member("m_bNotUsed", &HoleShot::Params::m_bNotUsed);
}

ZUN_METADATA_DEFINE(HoleShot, "HoleShot")
{
    c.NoInstancer();
    c.Parent<PlayElement>().StructId(ZUN::Hash64("HoleShot"));
    c.Member("Time", &HoleShot::Time);
    c.Member("AlreadyTaken", &HoleShot::AlreadyTaken);
}

// The same id that HighlightsDetector::Reset passes to FindPlayElement.
HoleShot::Params::Params() { Id = ZUN::CObjectId("HoleShot"); }

uint64_t HoleShot::Params::GetClassId() const
{
    static const uint64_t s_id = ZUN::Hash64("HoleShotParams");
    return s_id;
}

PlayElement* HoleShot::Params::CreateElement() const { return MemNew<HoleShot>(); }

uint64_t HoleShot::GetClassId() const
{
    static const uint64_t s_id = ZUN::Hash64("HoleShot");
    return s_id;
}

void HoleShot::Update(float dt, CXR_BaseVehicle* const* vehicles, int count)
{
    (void)dt;
    (void)vehicles;
    (void)count;
    if (AlreadyTaken || !m_pPlay) return;
    const CXR_SplineInfo* sample = m_pPlay->GetCurrentSample();
    if (!sample) return;
    const float h = m_pPlay->GetHoleShotDistance();
    const float a = sample->m_fDistanceToEnd;
    // Both ends are excluded: with the point at 250 m, a sample at 247.5 counts and one at 247
    // does not.
    if (!(h - kHalfWindow < a && a < h + kHalfWindow)) return;
    const CAbsVehicleResults* results = m_pPlay->GetResults();
    // Without results the time stays 0, but the hole shot still counts as taken.
    Time = results ? results->fRaceTime : 0.0f;
    AlreadyTaken = true;
}
