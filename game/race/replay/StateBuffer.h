// The ring of recorded states of one replay element: every state object is made once, with
// the ring, so recording never allocates. It holds the slots from head (inclusive) to tail
// (exclusive) and is full when the slot after the tail is the head.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/race/replay/RecordableState.h"

namespace Replay {

class StateBuffer {
public:
    // N = capacity + 1 slots, each with a state made by the prototype's CreateEmpty, and one
    // spare state for captures not stored yet.
    StateBuffer(const RecordableState& prototype, uint32_t capacity);
    StateBuffer(const StateBuffer&) = delete;
    StateBuffer& operator=(const StateBuffer&) = delete;
    virtual ~StateBuffer();

    virtual void Clear();
    virtual bool IsFull() const;
    // Hands out the tail slot's state for writing. True when the ring was full: without
    // overwrite nothing is handed out (out is null); with overwrite the oldest is dropped.
    virtual bool Acquire(RecordableState*& out, bool overwrite);
    // Removes the held state at the index; the later ones move one place towards the head.
    virtual bool Remove(uint32_t index);

    // A state of the ring's kind outside the ring, able to hold any state the ring holds.
    virtual std::unique_ptr<RecordableState> CreateDetachedState() const;
    // Checks, before a load fills the emptied ring, that states of these sizes fit in it in
    // this order without a drop; false with the reason otherwise.
    virtual bool CanLoad(const std::vector<uint32_t>& sizes, std::string& error) const;
    // Empties the ring for a load (the next state goes to the ring's start).
    virtual void PrepareForLoad() { Clear(); }
    // Whether a state of this kind and size limit could be exchanged with this ring's.
    virtual bool IsCompatible(const StateBuffer& other) const;

    bool IsEmpty() const { return m_uHead == m_uTail; }
    bool Holds(uint32_t index) const;
    uint32_t Wrap(uint32_t index) const { return index % GetSlotCount(); }
    uint32_t Next(uint32_t index) const { return Wrap(index + 1); }
    uint32_t Previous(uint32_t index) const { return Wrap(index + GetSlotCount() - 1); }
    RecordableState* Get(uint32_t index) const;
    // Drops every held state from that slot on.
    void SetTail(uint32_t index);

    uint32_t GetHead() const { return m_uHead; }
    uint32_t GetTail() const { return m_uTail; }
    uint32_t GetSlotCount() const { return uint32_t(m_apStates.size()); }
    uint32_t GetCapacity() const { return GetSlotCount() - 1; }
    // Held states, from head to tail.
    uint32_t GetCount() const { return Wrap(m_uTail + GetSlotCount() - m_uHead); }
    RecordableState* GetSpareState() const { return m_pSpare.get(); }

protected:
    RecordableState* GetSlot(uint32_t index) const { return m_apStates[index].get(); }

    std::vector<std::unique_ptr<RecordableState>> m_apStates;
    uint32_t m_uHead = 0;
    uint32_t m_uTail = 0;
    std::unique_ptr<RecordableState> m_pSpare;
};

} // namespace Replay
