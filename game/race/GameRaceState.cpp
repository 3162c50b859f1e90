/*
 * Entering starts the race; from then on each step writes the race time to the clock digits of the
 * current sequences and tests whether the race is over. The end test does not depend on the
 * sequences, so a race without them still moves on to the next state.
 */
#include "game/race/GameRaceState.h"

#include "game/race/RaceSequences.h"
#include "libs/gamelib/AbsRace.h"
#include "libs/genericlib/MetadataRegistration.h"

ZUN_METADATA_DEFINE(GameRaceState::Config, "GameRaceStateConfig")
{
    c.Parent<RaceState::Config>().StructId(ZUN::Hash64("GameRaceStateConfig"));
    c.Member("NextState", &GameRaceState::Config::NextState);
}

uint64_t GameRaceState::Config::GetClassId() const
{
    static const uint64_t s_id = ZUN::Hash64("GameRaceStateConfig");
    return s_id;
}

RaceElement* GameRaceState::Config::CreateElement() const { return CreateRaceElement<GameRaceState>(); }

void GameRaceState::ClockTime(int startHour, float raceTime, int& hours, int& minutes, int& seconds)
{
    // The cast drops the fraction. Start hour 14 and race time 3725.9 give 60 + 3725 = 3785 s,
    // which is 63 minutes and 5 seconds, so the clock reads 15:03:05.
    const int64_t total = 60 + int64_t(raceTime);
    seconds = int(total % 60);
    const int64_t allMinutes = total / 60;
    minutes = int(allMinutes % 60);
    hours = startHour + int(allMinutes / 60);
}

void GameRaceState::Enter(const RaceTransitionContext& context)
{
    RaceState::Enter(context);
    if (m_pRace) m_pRace->BeginRace();
}

void GameRaceState::PrePhysicsUpdate(const RaceStepContext& context)
{
    RaceState::PrePhysicsUpdate(context);
    if (!m_pRace) return;
    if (RaceSequences* sequences = RaceSequences::GetCurrent()) {
        int h, m, s;
        ClockTime(m_pRace->GetStartClockHour(), m_pRace->GetRaceClock(), h, m, s);
        RaceSequences::WriteClockDigits(*sequences, h, m, s);
    }
    // Either condition is enough to leave. The static_cast relies on m_pConfig being this class's
    // own Config.
    if (m_pRace->HasEnded() || m_pRace->IsOverSent())
        m_pRace->ChangeRaceState(static_cast<const Config*>(m_pConfig)->NextState);
}
