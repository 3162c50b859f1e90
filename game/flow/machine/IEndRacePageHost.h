// What the pages after a race ask of the race's macro controller: the results of the stage
// just run, read from the race's cars (when the game mode keeps no in-race results module),
// and how the race was left.
#pragma once
#include <cstdint>

namespace GameData {
class EventContainer;
class EventResult;
}

class IEndRacePageHost {
public:
    virtual ~IEndRacePageHost() = default;
    // The stage's results in their order (position = index) into `out`, a result of
    // single-stage items with room for the field; false, nothing added, without a race.
    virtual bool GetStageResults(GameData::EventResult& out) const = 0;
    // How the race was left: 0 normally, 3 retired from the event, 4 retired under the
    // super-rally rule (the others are the race controller's own).
    static constexpr int32_t kExitRetired = 3;
    static constexpr int32_t kExitSuperRallyRule = 4;
    virtual int32_t GetRaceExitKind() const { return 0; }
    // The event chain the mode's in-race results follow; null without one.
    virtual GameData::EventContainer* GetEventChain() const { return nullptr; }
};
