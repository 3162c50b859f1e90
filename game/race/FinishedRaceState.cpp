/*
 * Enter records the vehicle manager's accumulated time, and each step compares the current value
 * with it until the configured wait has passed. Time is read from that one source at both ends, so
 * the wait follows the race's time and not the number of steps.
 */
#include "game/race/FinishedRaceState.h"

#include "libs/gamelib/AbsRace.h"
#include "libs/gamelib/BaseVehicleManager.h"
#include "libs/genericlib/MetadataRegistration.h"

ZUN_METADATA_DEFINE(FinishedRaceState::Config, "FinishedRaceStateConfig")
{
    c.Parent<RaceState::Config>().StructId(ZUN::Hash64("FinishedRaceStateConfig"));
    c.Member("TimeBeforeResults", &FinishedRaceState::Config::TimeBeforeResults);
}

uint64_t FinishedRaceState::Config::GetClassId() const
{
    static const uint64_t s_id = ZUN::Hash64("FinishedRaceStateConfig");
    return s_id;
}

RaceElement* FinishedRaceState::Config::CreateElement() const { return CreateRaceElement<FinishedRaceState>(); }

float FinishedRaceState::AccumulatedTime() const
{
    const CXR_BaseVehicleManager* vehicles = m_pRace ? m_pRace->GetVehicleManager() : nullptr;
    return vehicles ? vehicles->GetAccumulatedTime() : 0.0f;
}

void FinishedRaceState::Enter(const RaceTransitionContext& context)
{
    m_bResultsRequested = false;
    m_fFinishMoment = AccumulatedTime();
    RaceState::Enter(context);
}

void FinishedRaceState::PrePhysicsUpdate(const RaceStepContext& context)
{
    if (!m_bResultsRequested && m_pRace) {
        const double wait = double(static_cast<const Config*>(m_pConfig)->TimeBeforeResults);
        // The comparison is strict: entered at 95 s with a wait of 3 s, the request goes out on
        // the first step past 98 s, not at 98 s itself.
        if (double(AccumulatedTime()) > wait + double(m_fFinishMoment)) {
            // Set before Notify, so whatever the event reaches already sees AreResultsRequested as
            // true.
            m_bResultsRequested = true;
            m_pRace->Notify(RaceEvent_ResultsRequested, 0);
        }
    }
    RaceState::PrePhysicsUpdate(context);
}
