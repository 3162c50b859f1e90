// The holder a vehicle puts in each component slot: one pointer, not owned. State-carrying
// holders pass the network state on to their component.
#pragma once
#include <cstdint>

#include "libs/genericlib/ObjectId.h"

namespace NET {
class BitStream;
}

class GameObjectComponentWrapperInterface {
public:
    virtual ~GameObjectComponentWrapperInterface() = default;
    virtual uint64_t GetClassId() const { return ZUN::Hash64("GameObjectComponentWrapperInterface"); }
    virtual void WriteState(NET::BitStream& stream) const {}
    // True when the held component applied the record (or carries no state).
    virtual bool ReadState(NET::BitStream& stream) { return true; }
    virtual void* GetHeld() const = 0;
};

template <typename P, int StateCarrying>
class GameObjectComponentWrapper : public GameObjectComponentWrapperInterface {
public:
    explicit GameObjectComponentWrapper(P held) : m_held(held) {}
    uint64_t GetClassId() const override { return ZUN::Hash64("T"); }
    void WriteState(NET::BitStream& stream) const override
    {
        if constexpr (StateCarrying != 0) {
            if (m_held) m_held->WriteState(stream);
        }
    }
    bool ReadState(NET::BitStream& stream) override
    {
        if constexpr (StateCarrying != 0) {
            if (m_held) return m_held->ReadState(stream);
        }
        return true;
    }
    void* GetHeld() const override { return m_held; }

private:
    P m_held;
};
