// The start handshake an online race's manager runs before the count-down: every machine
// reports ready and all start at one network time. The race library only drives it (begin,
// one step a frame); the handshake itself lives with the race's network code above it, which
// installs how one is made.
#pragma once
#include <cstdint>
#include <memory>

class NetRaceMng;
namespace NET {
class MessageDispatcher;
}

class INetStartHandshake {
public:
    // Made for a manager on its dispatcher, ready to begin; null when it cannot be made.
    using Factory = std::unique_ptr<INetStartHandshake> (*)(NetRaceMng& manager, NET::MessageDispatcher& dispatcher);

    virtual ~INetStartHandshake() = default;
    // Begins again; `value` is reported with the start.
    virtual void Reset(int32_t value) = 0;
    // One step of the handshake, once a frame.
    virtual void Update(float dt) = 0;
};
