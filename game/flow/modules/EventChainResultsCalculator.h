// The results calculator of the offline game modes: the module's chain follows the mode's
// chain of event containers from its root down the events in progress, one node per
// container named after its class ("RallyContainer", "SingleStageContainer" ...). A node
// holds the container's standings, the stored results of each of its races with the
// container's own standings calculator, the number of races, how many are completed and
// whether the event is over; a container without races of its own (a lone stage) counts
// as one race, its own results.
#pragma once
#include "game/flow/modules/InRaceResultsModule.h"

class EventChainResultsCalculator : public IInRaceResultsCalculator {
public:
    // False without an event, or when a node could not be had.
    bool Build(InRaceResultsModule& module, GameData::EventContainer* event) override;
};
