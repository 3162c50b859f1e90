// What an event container hands out about an event besides its results (the starting list
// of a stage, for one); each kind of event derives its own.
#pragma once

namespace GameData {

class EventInfo {
public:
    virtual ~EventInfo() = default;
};

} // namespace GameData
