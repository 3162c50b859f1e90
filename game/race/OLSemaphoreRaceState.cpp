/*
 * Runs the count-down against the race clock. Each simulation step first sets the current step's
 * remaining time from the seconds left to the agreed start, then lets the base state tick, and
 * finally records a step change. FollowAgreedStart must run before that tick, because it adds the
 * one cycle that the tick takes off.
 */
#include "game/race/OLSemaphoreRaceState.h"

#include "libs/gamelib/AbsRace.h"
#include "libs/gamelib/UpdateScheduler.h"
#include "libs/genericlib/MetadataRegistration.h"

ZUN_METADATA_DEFINE(OLSemaphoreRaceState::Config, "OLSemaphoreRaceStateConfig")
{
    c.Parent<SemaphoreRaceState::Config>().StructId(ZUN::Hash64("OLSemaphoreRaceStateConfig"));
    c.Member("OLNeededForMetaData", &OLSemaphoreRaceState::Config::OLNeededForMetaData);
}

uint64_t OLSemaphoreRaceState::Config::GetClassId() const
{
    static const uint64_t s_id = ZUN::Hash64("OLSemaphoreRaceStateConfig");
    return s_id;
}

RaceElement* OLSemaphoreRaceState::Config::CreateElement() const { return CreateRaceElement<OLSemaphoreRaceState>(); }

// Asks the current race, not m_pRace; without a current race the start counts as reached.
bool OLSemaphoreRaceState::IsStartReached() const { return !CurrentRace || CurrentRace->IsStartTimeReached(); }

void OLSemaphoreRaceState::Enter(const RaceTransitionContext& context)
{
    // Cleared on each entry, so the list never mixes steps of two count-downs.
    m_agreedSteps.clear();
    SemaphoreRaceState::Enter(context);
}

void OLSemaphoreRaceState::PrePhysicsUpdate(const RaceStepContext& context)
{
    // Taken before FollowAgreedStart, so an advance made there is noticed as well as one made by
    // the base tick. Several advances in one update leave a single entry, for the step finally
    // reached.
    const int before = m_iCurrentStep;
    FollowAgreedStart();
    SemaphoreRaceState::PrePhysicsUpdate(context);
    float left = 0.0f;
    if (m_iCurrentStep != before && m_pRace && m_pRace->GetSecondsToAgreedStart(left))
        m_agreedSteps.push_back({m_iCurrentStep, left});
}

void OLSemaphoreRaceState::FollowAgreedStart()
{
    if (!m_pRace) return;
    float left = 0.0f;
    if (!m_pRace->GetSecondsToAgreedStart(left)) {
        // No start agreed yet: the first step waits (the step's tick takes one cycle off).
        if (m_pRace->IsAgreedStartAwaited())
            m_fRemaining = GetSemaphoreConfig().GetDuration(m_iCurrentStep) + GetRaceCycleLength();
        return;
    }
    const SemaphoreRaceState::Config& own = GetSemaphoreConfig();
    // With three steps of 1 s before the start and 1.5 s left, step 0 has 1.5 - 2 = -0.5 and is
    // passed over; step 1 has 1.5 - 1 = 0.5 and keeps that plus one cycle. From the start step on,
    // the timer is left alone.
    while (m_iCurrentStep < m_iStartStep) {
        float after = 0.0f;
        for (int i = m_iCurrentStep + 1; i < m_iStartStep; ++i) after += own.GetDuration(i);
        // What the later steps leave of the time to the start is this step's; a step with
        // nothing left is over.
        if (left - after > 0.0f) {
            m_fRemaining = left - after + GetRaceCycleLength();
            return;
        }
        Advance();
    }
}
