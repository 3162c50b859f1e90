#include "game/flow/modules/EventChainResultsCalculator.h"

#include <algorithm>

#include "game/gamedata/containers/EventContainer.h"
#include "game/gamedata/containers/TournamentContainer.h"
#include "game/gamedata/history/EventHistoryItems.h"
#include "game/gamedata/results/EventResult.h"

namespace {

// How many of the container's races are behind it: all once it is over, else those before
// the one it runs.
int32_t CompletedRaces(const GameData::EventContainer& container, int32_t races)
{
    if (container.IsEnded()) return races;
    return std::clamp(container.GetCurrentEvent(), 0, races);
}

bool AddNode(InRaceResultsModule& module, GameData::EventContainer& container)
{
    InRaceResultsModule::StageNode* node =
        module.AppendStage(container.GetTypeDescriptor().GetId());
    if (!node) return false;
    // A copy of the standings with items of their own class.
    if (const GameData::EventResult* standings = container.GetResults()) standings->CloneInto(node->total);
    node->standings = container.GetStandingsFunctor();
    if (container.GetTypeDescriptor().IsA(GameData::kTournamentContainerType))
        static_cast<const GameData::TournamentContainer&>(container).GetDrawnEntrants(node->drawn);
    if (container.GetHistory().GetSlotCount() > 0) {
        container.GetHistoryItems(node->races);
        // The history keeps room for the longest event; the event runs fewer (a rally of
        // three stages in seven slots).
        node->raceCount = std::min(int32_t(node->races.Count()), int32_t(container.GetEventCount()));
    } else {
        // A lone stage: its own results are its one race.
        node->raceCount = 1;
    }
    const int32_t completed = CompletedRaces(container, node->raceCount);
    node->stagedIndex = completed - 1;
    node->staged = completed > 0;
    node->stagedFinished = container.IsEnded();
    node->counter = completed;
    return true;
}

} // namespace

bool EventChainResultsCalculator::Build(InRaceResultsModule& module, GameData::EventContainer* event)
{
    if (!event) return false;
    for (GameData::EventContainer* c = event; c; c = c->GetEventInProgress())
        if (!AddNode(module, *c)) return false;
    return true;
}
