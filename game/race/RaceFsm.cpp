/*
 * Runs a race's flow from its configuration: Init builds everything and enters the global
 * elements, Restart puts the machine into its initial state, and the update calls step the
 * elements before the current state. Every transition goes through ChangeState, so Exit and Enter
 * stay paired. The configuration is only pointed to and must outlive the machine.
 */
#include "game/race/RaceFsm.h"

#include "game/race/AbsSemaphoreRaceState.h"
#include "game/race/SemaphoreRaceState.h"
#include "libs/genericlib/Memory.h"
#include "libs/genericlib/MetadataRegistration.h"

ZUN_METADATA_DEFINE(RaceFsm::Config, "RaceFsm::Config")
{
    // The id is the hash of the short name "Config", not of the registered name.
    c.StructId(ZUN::Hash64("Config"));
    c.Member("InitialState", &RaceFsm::Config::InitialState);
    c.Member("RaceType_Old", &RaceFsm::Config::RaceType_Old);
    c.Member("State", &RaceFsm::Config::State);
    c.Member("Element", &RaceFsm::Config::Element);
}

void RaceFsm::Init(const Config* config, CAbsRace* race)
{
    // Without a configuration the machine stays empty; the other calls then find no state and do
    // nothing.
    if (!config) return;
    m_states.Reserve(config->State.Count());
    for (size_t i = 0; i < config->State.Count(); ++i) {
        const RaceState::Config* record = config->State[i];
        // Records of classes that are not states make no state.
        RaceState* state = record ? dynamic_cast<RaceState*>(record->CreateElement()) : nullptr;
        if (!state) continue;
        state->Init(record, race);
        if (!m_states.PushBack(state)) {
            state->Shutdown(race);
            MemDeleteObject(state);
        }
    }
    m_elements.Init(config->Element, race);
    m_elements.EnterAll(RaceTransitionContext{});
    m_pConfig = config;
    // Looked up by name once the states exist; null when no state has that name or it is of
    // another class.
    m_pSemaphore = dynamic_cast<AbsSemaphoreRaceState*>(FindState(ZUN::CObjectId("SemaphoreCounting")));
}

void RaceFsm::ChangeState(int index)
{
    if (index == m_iCurrent) return;
    const RaceTransitionContext context;
    if (RaceState* current = GetCurrentState()) current->Exit(context);
    // Set between the two calls: Exit still sees the old state as current, Enter already sees the
    // new one.
    m_iCurrent = index;
    if (RaceState* next = GetCurrentState()) next->Enter(context);
}

RaceState* RaceFsm::GetCurrentState() const
{
    // Covers -1 and an index past the end; the sign is tested first because the cast would turn -1
    // into a huge number.
    return m_iCurrent >= 0 && size_t(m_iCurrent) < m_states.Count() ? m_states[size_t(m_iCurrent)] : nullptr;
}

RaceState* RaceFsm::FindState(const ZUN::CObjectId& id) const
{
    for (size_t i = 0; i < m_states.Count(); ++i)
        if (m_states[i]->GetId() == id) return m_states[i];
    return nullptr;
}

// An id that no state has leaves the current state in place.
void RaceFsm::ChangeStateById(const ZUN::CObjectId& id)
{
    for (size_t i = 0; i < m_states.Count(); ++i) {
        if (m_states[i]->GetId() == id) {
            ChangeState(int(i));
            return;
        }
    }
}

// Takes the first state of that type in configuration order.
void RaceFsm::ChangeStateByType(int type)
{
    for (size_t i = 0; i < m_states.Count(); ++i) {
        if (int(m_states[i]->GetStateType()) == type) {
            ChangeState(int(i));
            return;
        }
    }
}

void RaceFsm::Restart()
{
    const RaceTransitionContext context;
    // The elements leave and enter again while the old state is still current; that state is left
    // only by the change below.
    if (GetCurrentState()) m_elements.ExitAll(context);
    m_elements.EnterAll(context);
    if (m_pConfig) ChangeStateById(m_pConfig->InitialState);
}

int RaceFsm::GetCurrentStateType() const
{
    RaceState* current = GetCurrentState();
    return current ? int(current->GetStateType()) : 0;
}

void RaceFsm::PrePhysicsUpdate(const RaceStepContext& context)
{
    m_elements.PrePhysicsUpdateAll(context);
    // Fetched after the elements have stepped, so a transition made by one of them already counts
    // in this step.
    if (RaceState* current = GetCurrentState()) current->PrePhysicsUpdate(context);
}

void RaceFsm::Update(float dt)
{
    m_elements.UpdateAll(dt);
    if (RaceState* current = GetCurrentState()) current->Update(dt);
}

void RaceFsm::Shutdown(CAbsRace* race)
{
    // The state leaves first, while the global elements are still entered and all objects exist.
    ChangeState(-1);
    m_elements.ExitAll(RaceTransitionContext{});
    m_elements.Shutdown(race);
    for (size_t i = 0; i < m_states.Count(); ++i) {
        m_states[i]->Shutdown(race);
        MemDeleteObject(m_states[i]);
    }
    m_states.Clear();
    m_pConfig = nullptr;
    // It pointed to one of the states just destroyed.
    m_pSemaphore = nullptr;
}

uint64_t RaceFsm::GetCurrentStateId() const
{
    const RaceState* current = GetCurrentState();
    return current ? current->GetId().Get64() : 0;
}

// Unlike ChangeStateById, tells the caller when no state has the id.
bool RaceFsm::RestoreStateById(uint64_t id)
{
    if (id == 0) return true;
    for (size_t i = 0; i < m_states.Count(); ++i) {
        if (m_states[i]->GetId().Get64() != id) continue;
        ChangeState(int(i));
        return true;
    }
    return false;
}

bool RaceFsm::GetCountdownMoment(float& remaining, int& step, uint32_t& clockSeconds) const
{
    // Only a SemaphoreRaceState has these values; for any other class, or none, the outputs stay
    // untouched.
    const auto* countdown = dynamic_cast<const SemaphoreRaceState*>(m_pSemaphore);
    if (!countdown) return false;
    remaining = countdown->GetRemaining();
    step = countdown->GetCurrentStep();
    clockSeconds = countdown->GetClockSeconds();
    return true;
}

bool RaceFsm::RestoreCountdownMoment(float remaining, int step, uint32_t clockSeconds)
{
    auto* countdown = dynamic_cast<SemaphoreRaceState*>(m_pSemaphore);
    // The step must exist and the clock lie within one day, so 86399 is accepted and 86400
    // refused. Nothing has changed when this fails.
    if (!countdown || step < 0 || step >= countdown->GetStepCount() || clockSeconds >= 24u * 3600u) return false;
    // The count-down already at that moment is left alone: resuming lights and ticks again.
    if (GetCurrentState() == countdown && countdown->GetCurrentStep() == step &&
        countdown->GetRemaining() == remaining && countdown->GetClockSeconds() == clockSeconds)
        return true;
    countdown->ResumeAt(remaining, step, clockSeconds);
    return true;
}
