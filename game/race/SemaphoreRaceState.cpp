/*
 * Runs the offline start count-down as a list of timed steps. Enter loads the first step and shows
 * the clock. Each physics step then calls Tick, which takes one cycle off the remaining time,
 * moves on through Advance when it runs out, and changes the race to "Game" once the start step is
 * reached. ResumeAt joins the same path from a saved moment. The stored clock time stays fixed
 * while the steps run, and TickClock works out the shown time from it.
 */
#include "game/race/SemaphoreRaceState.h"

#include "game/race/RaceSequences.h"
#include "libs/gamelib/AbsRace.h"
#include "libs/gamelib/UpdateScheduler.h"
#include "libs/genericlib/MetadataRegistration.h"
#include "libs/genericlib/Random.h"

namespace {

const uint64_t kHideAll = HashName64("ChronoLightsHideAll");
const uint64_t kShow[6] = {HashName64("ChronoLightsShow1"), HashName64("ChronoLightsShow2"),
                           HashName64("ChronoLightsShow3"), HashName64("ChronoLightsShow4"),
                           HashName64("ChronoLightsShow5"), HashName64("ChronoLightsShow6")};
const ZUN::CObjectId kGameState("Game");

} // namespace

ZUN_METADATA_DEFINE(SemaphoreRaceState::SXR_SemaphoreState, "SXR_SemaphoreState")
{
    c.Member("FakeState", &SemaphoreRaceState::SXR_SemaphoreState::FakeState);
    c.Member("Duration", &SemaphoreRaceState::SXR_SemaphoreState::Duration);
    c.Member("MinRandomDuration", &SemaphoreRaceState::SXR_SemaphoreState::MinRandomDuration);
    c.Member("MaxRandomDuration", &SemaphoreRaceState::SXR_SemaphoreState::MaxRandomDuration);
    c.Member("GoToLabel", &SemaphoreRaceState::SXR_SemaphoreState::GoToLabel);
}

ZUN_METADATA_DEFINE(SemaphoreRaceState::Config, "SemaphoreRaceStateConfig")
{
    c.Parent<RaceState::Config>().StructId(ZUN::Hash64("SemaphoreRaceStateConfig"));
    c.Member("State", &SemaphoreRaceState::Config::State);
    c.Member("InitialState", &SemaphoreRaceState::Config::InitialState);
    c.Member("StartRaceState", &SemaphoreRaceState::Config::StartRaceState);
}

uint64_t SemaphoreRaceState::Config::GetClassId() const
{
    static const uint64_t s_id = ZUN::Hash64("SemaphoreRaceStateConfig");
    return s_id;
}

RaceElement* SemaphoreRaceState::Config::CreateElement() const { return CreateRaceElement<SemaphoreRaceState>(); }

std::string SemaphoreRaceState::Config::CheckSteps() const
{
    const int count = int(State.Count());
    // An empty list fails here whatever InitialState holds, since count is 0.
    if (InitialState < 0 || InitialState >= count)
        return "\"InitialState\" " + std::to_string(InitialState) + " is not one of its " + std::to_string(count) +
               " steps";
    // Equal indices pass; GetStepDurations then returns an empty list.
    if (StartRaceState < InitialState || StartRaceState >= count)
        return "\"StartRaceState\" " + std::to_string(StartRaceState) + " is not between \"InitialState\" " +
               std::to_string(InitialState) + " and the last step " + std::to_string(count - 1);
    return {};
}

float SemaphoreRaceState::Config::GetDuration(int step) const
{
    // An index outside the list counts as a step of 0 seconds.
    return step >= 0 && size_t(step) < State.Count() ? State[size_t(step)].Duration : 0.0f;
}

void SemaphoreRaceState::Init(const RaceElement::Config* config, CAbsRace* race)
{
    RaceState::Init(config, race);
    // GetSemaphoreConfig casts m_pConfig without a check, so the configuration must be a
    // SemaphoreRaceState::Config and not null.
    const Config& own = GetSemaphoreConfig();
    m_iStepCount = int(own.State.Count());
    m_iCurrentStep = own.InitialState;
    m_iStartStep = own.StartRaceState;
    SetStep(m_iCurrentStep);
}

void SemaphoreRaceState::SetStep(int index)
{
    const Config& own = GetSemaphoreConfig();
    m_fElapsed = 0.0f;
    m_fStepLength = own.GetDuration(index);
    // Step numbers count from InitialState: with InitialState 1 and StartRaceState 4, step 2 has
    // number 1 and the start step number 3.
    m_iStepNumber = index - own.InitialState;
    m_iStartStepNumber = own.StartRaceState - own.InitialState;
}

void SemaphoreRaceState::Enter(const RaceTransitionContext& context)
{
    RaceState::Enter(context);
    ShowClock();
    m_iCurrentStep = GetSemaphoreConfig().InitialState;
    SetStep(m_iCurrentStep);
    // The first step of a count-down is never random.
    m_fRemaining = GetSemaphoreConfig().GetDuration(m_iCurrentStep);
    if (m_pRace) m_pRace->NotifyCountdownStarted();
}

void SemaphoreRaceState::PrePhysicsUpdate(const RaceStepContext& context)
{
    RaceState::PrePhysicsUpdate(context);
    Tick();
}

void SemaphoreRaceState::Tick()
{
    m_fRemaining -= GetRaceCycleLength();
    m_fElapsed = m_fStepLength - m_fRemaining;
    // Time past the end of a step is not carried over, because Advance loads a full new duration.
    if (m_fRemaining <= 0.0f) {
        // The clock is written for the ending step first, while m_iCurrentStep still points to it.
        TickClock();
        Advance();
    }
    // Tested after Advance, so the hand-over happens in the same tick in which the last step
    // before the start runs out.
    if (IsStartReached()) {
        StartClock();
        if (m_pRace) m_pRace->ChangeRaceState(kGameState);
    } else {
        TickClock();
    }
}

void SemaphoreRaceState::Advance()
{
    // On the last step the index stays, and its duration is loaded again below.
    if (m_iCurrentStep + 1 < m_iStepCount) {
        ++m_iCurrentStep;
        SetStep(m_iCurrentStep);
    }
    const SXR_SemaphoreState& step = GetSemaphoreConfig().State[size_t(m_iCurrentStep)];
    m_fRemaining = step.Duration;
    // A positive maximum turns on the random length: minimum 2, maximum 4 and u 0.25 give 2 + 0.25
    // * 2 = 2.5 seconds. If no seed can be copied, Duration stands.
    if (step.MaxRandomDuration > 0.0f) {
        // A copy of the local human's physics seed: the vehicle's own sequence does not move.
        uint32_t seed = 0;
        if (m_pRace && m_pRace->CopyHumanRandomSeed(seed)) {
            const float u = RandomUnitFloat(&seed);
            m_fRemaining = step.MinRandomDuration + u * (step.MaxRandomDuration - step.MinRandomDuration);
        }
    }
    if (m_pRace) {
        // Sent once the new index and remaining time are set, so an observer that reads them back
        // gets the new step.
        m_pRace->Notify(RaceEvent_CountdownStep, uintptr_t(m_iCurrentStep));
        m_pRace->ClearTimingFreeze();
    }
}

void SemaphoreRaceState::ShowClock()
{
    const Config& own = GetSemaphoreConfig();
    float total = 0.0f;
    for (const SXR_SemaphoreState& step : own.State) total += step.Duration;
    m_iClockHours = m_pRace ? m_pRace->GetStartClockHour() : 12;
    m_iClockMinutes = 0;
    // The longer the steps, the earlier the clock begins: offline, a total of 10.5 seconds gives
    // 61 + 1 - 10 = 52.
    m_iClockSeconds = 61 + (m_bOnline ? 0 : 1) - int(total);
    RaceSequences* sequences = RaceSequences::GetCurrent();
    // Starting this sequence doubles as the test for a trackside clock. If it fails, TickClock and
    // StartClock write nothing to the world.
    m_bClockPresent = sequences && sequences->StartSequence(kHideAll);
    if (!m_bClockPresent) return;
    sequences->StartSequence(kShow[0]);
    // Each digit goes to 1 and then to 0 before it takes its real value, so it changes at least
    // once whatever it held before.
    RaceSequences::WriteClockDigits(*sequences, 11, 11, 11);
    RaceSequences::WriteClockDigits(*sequences, 0, 0, 0);
    RaceSequences::WriteClockDigits(*sequences, m_iClockHours, m_iClockMinutes, m_iClockSeconds);
}

void SemaphoreRaceState::TickClock()
{
    const Config& own = GetSemaphoreConfig();
    // The stored seconds plus the finished steps plus the elapsed part of the current one: 52, a
    // finished step of 3 seconds and 1 second of the next show 56.
    float shown = float(m_iClockSeconds);
    for (int i = 0; i < m_iCurrentStep; ++i) shown += own.GetDuration(i);
    shown += own.GetDuration(m_iCurrentStep) - m_fRemaining;
    int s = int(shown);
    int m = m_iClockMinutes;
    // From 60 on, the display holds at second 0 of the next minute. Only the local values change,
    // so the next call starts from the same stored time.
    if (s > 59) {
        m = m + 1 > 59 ? 0 : m + 1;
        s = 0;
    }
    RaceSequences* sequences = RaceSequences::GetCurrent();
    if (!m_bClockPresent || !sequences) return;
    StartLightsUpTo(m_iCurrentStep, true);
    RaceSequences::WriteClockDigits(*sequences, m_iClockHours, m, s);
}

void SemaphoreRaceState::StartLightsUpTo(int step, bool onlyCurrent)
{
    RaceSequences* sequences = RaceSequences::GetCurrent();
    if (!sequences) return;
    const int k = m_bOnline ? 1 : 0;
    // Lamp n (2 to 6) belongs to step k + n - 1.
    for (int lamp = 2; lamp <= 6; ++lamp) {
        const int at = k + lamp - 1;
        // Offline at step 3, onlyCurrent starts lamp 4 alone. The other mode starts lamps 2 and 3
        // and leaves lamp 4 to the next TickClock.
        if (onlyCurrent ? step == at : step > at) sequences->StartSequence(kShow[lamp - 1]);
    }
}

void SemaphoreRaceState::StartClock()
{
    // The stored time itself moves here, for example from 12:00:52 to 12:01:00. This comes before
    // the check for a clock, so GetClockSeconds reports it in a world without lights too.
    ++m_iClockMinutes;
    m_iClockSeconds = 0;
    RaceSequences* sequences = RaceSequences::GetCurrent();
    if (!m_bClockPresent || !sequences) return;
    sequences->StartSequence(kHideAll);
    RaceSequences::WriteClockDigits(*sequences, m_iClockHours, m_iClockMinutes, m_iClockSeconds);
}

void SemaphoreRaceState::GetStepDurations(ZUN::CGrowableArray<float>& durations) const
{
    const Config& own = GetSemaphoreConfig();
    // The start step itself is left out: InitialState 0 and StartRaceState 3 give the durations of
    // steps 0, 1 and 2.
    const int n = own.StartRaceState - own.InitialState;
    durations.Resize(size_t(n > 0 ? n : 0));
    for (int i = 0; i < n; ++i) durations[size_t(i)] = own.GetDuration(own.InitialState + i);
}

void SemaphoreRaceState::ResumeAt(float remaining, int stepIndex, uint32_t clockSeconds)
{
    static const ZUN::CObjectId kCountdown("SemaphoreCounting");
    // Must come before the assignments below, since Enter resets the step, the clock and the
    // remaining time and would overwrite the saved values.
    if (m_pRace) m_pRace->ChangeRaceState(kCountdown);
    m_iCurrentStep = stepIndex;
    m_iClockHours = int(clockSeconds / 3600);
    m_iClockMinutes = int((clockSeconds % 3600) / 60);
    m_iClockSeconds = int(clockSeconds % 60);
    // The Tick at the end takes one cycle off again, so it is added here to keep the saved
    // remaining time.
    m_fRemaining = remaining + GetRaceCycleLength();
    RaceSequences* sequences = RaceSequences::GetCurrent();
    if (sequences && sequences->StartSequence(kHideAll)) {
        sequences->StartSequence(kShow[0]);
        StartLightsUpTo(m_iCurrentStep, false);
    }
    Tick();
}
