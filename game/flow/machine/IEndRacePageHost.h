// What the end-race page asks of the race's macro controller when the game mode keeps no
// in-race results module: the results of the stage just run, read from the race's cars.
#pragma once

namespace GameData {
class EventResult;
}

class IEndRacePageHost {
public:
    virtual ~IEndRacePageHost() = default;
    // The stage's results in their order (position = index) into `out`, a result of
    // single-stage items with room for the field; false, nothing added, without a race.
    virtual bool GetStageResults(GameData::EventResult& out) const = 0;
};
