#include "libs/gamelib/PhantomRaceLink.h"

#include "libs/gamelib/AbsRace.h"
#include "libs/gamelib/UpdateScheduler.h"

void PhantomRaceLink::Attach(CAbsRace* race)
{
    m_link.Detach();
    m_pRace = race;
    if (race) m_link.SetPublisher(race->GetLifeCycleEventsPublisher());
}

float PhantomRaceLink::GetRaceClock() const { return m_pRace ? m_pRace->GetRaceClock() : 0.0f; }

// One fixed step moves the race clock by one cycle of the race's schedule.
float PhantomRaceLink::GetStepLength() const { return GetRaceCycleLength(); }

void PhantomRaceLink::OnRaceDestroyed()
{
    m_manager.OnRaceDestroyed();
    m_pRace = nullptr;
}
