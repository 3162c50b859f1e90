/*
 * Works out where an event stands from its chain of containers and passes that to the race's
 * record. ComputeStageProgress and ComputeRallyProgress fill m_stage and m_rally; the matching
 * Apply methods hand them to m_pRace and empty them, so one result goes out once. With no race
 * bound, a result stays in its record until it is handed over or replaced.
 */
#include "game/flow/modules/SoundProviderConfig.h"

#include "game/flow/modules/FindSingleStagePosition.h"
#include "game/gamedata/containers/EventContainer.h"
#include "game/gamedata/reflection/TypeDescriptors.h"

namespace {

bool Holds(GameData::EventContainer* event, const ZUN::TypeDescriptor& type)
{
    return event && event->FindInChain(type) != nullptr;
}

// The race's place inside that container of the event (its current child event).
int32_t IndexIn(GameData::EventContainer* event, const ZUN::TypeDescriptor& type)
{
    return event->GetCurrentEventOf(type);
}

// The container is over: it ended itself or its last child event has just ended.
bool ReportsFinished(GameData::EventContainer* event, const ZUN::TypeDescriptor& type)
{
    GameData::EventContainer* c = event->FindInChain(type);
    return (c && c->IsEnded()) || event->FindEndedOf(type) != nullptr;
}

} // namespace

// The code is kept after the call, so unlike the two progress records it can be handed over again.
ISoundProviderTarget* SoundProviderConfig::ApplyGameModeCode()
{
    if (m_pRace) m_pRace->SetGameModeCode(m_iGameModeCode);
    return m_pRace;
}

void SoundProviderConfig::ApplyStageProgress()
{
    // Position 0, which ComputeStageProgress leaves when no container fits, counts as nothing to
    // hand over; a kind alone is enough.
    if (!m_pRace || (m_stage.position < 1 && m_stage.kind == -1)) return;
    m_stage.applied = true;
    m_pRace->SetStageProgress(m_stage.applied, m_stage.position, m_stage.kind);
    m_stage = StageProgress();
}

void SoundProviderConfig::ApplyRallyProgress()
{
    if (!m_pRace || (m_rally.position <= 0 && !m_rally.singleEvent)) return;
    m_rally.applied = true;
    m_pRace->SetRallyProgress(m_rally.applied, m_rally.singleEvent, m_rally.position);
    m_rally = RallyProgress();
}

int32_t SoundProviderConfig::SetStageProgress(bool valid, int32_t index)
{
    // Index 2 gives position 3. An invalid index leaves position at -1, and kind 4 alone then gets
    // the record past the test in ApplyStageProgress.
    m_stage = StageProgress();
    if (valid) {
        m_stage.position = index + 1;
        return m_stage.position;
    }
    m_stage.kind = 4;
    return 0;
}

int32_t SoundProviderConfig::StageIndex(GameData::EventContainer* event)
{
    if (!event) return 0;
    if (Holds(event, GameData::kSingleStageContainerType)) return IndexIn(event, GameData::kSingleStageContainerType) + 1;
    if (Holds(event, GameData::kPowerStageContainerType)) return IndexIn(event, GameData::kPowerStageContainerType) + 1;
    return 0;
}

// True means the event holds the container and m_stage has been filled in. The type is told apart
// by its address, so callers must pass the GameData constants themselves.
bool SoundProviderConfig::CheckContainer(GameData::EventContainer* event, const ZUN::TypeDescriptor& container,
                                         int32_t code)
{
    if (!Holds(event, container)) return false;
    const int32_t b = IndexIn(event, container);
    const bool championship = &container == &GameData::kChampionshipContainerType;
    // A championship counts as finished only when its rally is finished too; a rally needs only
    // itself.
    const bool finished =
        championship ? ReportsFinished(event, container) && ReportsFinished(event, GameData::kRallyContainerType)
                     : &container == &GameData::kRallyContainerType && ReportsFinished(event, container);
    // Once finished, child index 0 gives the caller's code as the kind. A later child gives kind 3
    // without a stage place, or the position after that place.
    if (finished) {
        if (b == 0) {
            m_stage.kind = code;
            return true;
        }
        const int32_t d = StageIndex(event);
        if (d == 0) {
            m_stage.kind = 3;
            return true;
        }
        m_stage.position = d + 1;
    } else {
        // Still running at stage index 2, StageIndex gives 3 and the position becomes 4.
        m_stage.position = StageIndex(event) + 1;
    }
    return true;
}

void SoundProviderConfig::ComputeStageProgress(GameData::EventContainer* event, int32_t player)
{
    (void)player; // one event chain for every player of the machine
    m_stage = StageProgress{false, 0, -1};
    if (!event) return;
    if (Holds(event, GameData::kCareerEventContainerType)) {
        // The first container found ends the search, so a rally inside a championship is judged as
        // part of the championship.
        if (CheckContainer(event, GameData::kChampionshipContainerType, 1) ||
            CheckContainer(event, GameData::kRallyContainerType, 1) || !HasSingleStageContainer(event))
            return;
        const int32_t b = StageIndex(event);
        if (b > 0)
            m_stage.position = b + 1;
        else
            m_stage.kind = 1;
        return;
    }
    if (CheckContainer(event, GameData::kChampionshipContainerType, 0) ||
        CheckContainer(event, GameData::kRallyContainerType, 2) || !HasSingleStageContainer(event))
        return;
    m_stage.position = StageIndex(event) + 1;
}

bool SoundProviderConfig::ComputeRallyProgress(GameData::EventContainer* event, int32_t player)
{
    (void)player;
    m_rally = RallyProgress();
    if (!event) return false;
    if (GameData::EventContainer* rally = event->FindInChain(GameData::kRallyContainerType)) {
        // A rally without events counts as a single event; otherwise index 0 becomes position 1.
        if (rally->GetEventCount() < 1)
            m_rally.singleEvent = true;
        else
            m_rally.position = IndexIn(event, GameData::kRallyContainerType) + 1;
        return true;
    }
    if (HasSingleStageContainer(event) || Holds(event, GameData::kTimeAttackContainerType)) {
        m_rally.singleEvent = true;
        return true;
    }
    return false;
}
