/*
 * Moves head and tail round a fixed set of state objects; states are copied into these, and the
 * objects themselves stay in their slots. One slot more than the capacity stays free, so that
 * equal head and tail can only mean empty: a capacity of 3 makes 4 slots.
 */
#include "game/race/replay/StateBuffer.h"

#include <typeinfo>

namespace Replay {

StateBuffer::StateBuffer(const RecordableState& prototype, uint32_t capacity)
{
    m_apStates.resize(size_t(capacity) + 1);
    for (auto& state : m_apStates) state.reset(prototype.CreateEmpty());
    m_pSpare.reset(prototype.CreateEmpty());
}

StateBuffer::~StateBuffer() = default;

void StateBuffer::Clear() { m_uHead = m_uTail = 0; }

bool StateBuffer::IsFull() const { return Next(m_uTail) == m_uHead; }

bool StateBuffer::Holds(uint32_t index) const
{
    if (IsEmpty()) return false;
    if (m_uTail > m_uHead) return m_uHead <= index && index < m_uTail;
    // The held range wraps round the end: with 4 slots, head 3 and tail 1, slots 3 and 0 are held.
    return index >= m_uHead || index < m_uTail;
}

RecordableState* StateBuffer::Get(uint32_t index) const
{
    const uint32_t i = Wrap(index);
    return Holds(i) ? m_apStates[i].get() : nullptr;
}

void StateBuffer::SetTail(uint32_t index)
{
    const uint32_t i = Wrap(index);
    // Only a held slot is accepted, so the tail can never grow the ring; passing the head empties
    // it.
    if (Holds(i)) m_uTail = i;
}

bool StateBuffer::Acquire(RecordableState*& out, bool overwrite)
{
    const uint32_t i = m_uTail;
    if (!StateBuffer::IsFull()) {
        m_uTail = Next(m_uTail);
        out = m_apStates[i].get();
        return false;
    }
    if (!overwrite) {
        out = nullptr;
        return true;
    }
    // The free slot at the tail is handed out, and the oldest state's slot becomes the free one.
    m_uTail = Next(m_uTail);
    m_uHead = Next(m_uHead);
    out = m_apStates[i].get();
    return true;
}

bool StateBuffer::Remove(uint32_t index)
{
    const uint32_t i = Wrap(index);
    if (!Holds(i)) return false;
    // The tail moves first, so the copying ends at the last state's old slot.
    m_uTail = Previous(m_uTail);
    for (uint32_t k = i; k != m_uTail; k = Next(k)) m_apStates[k]->CopyFrom(*m_apStates[Next(k)]);
    return true;
}

std::unique_ptr<RecordableState> StateBuffer::CreateDetachedState() const
{
    return std::unique_ptr<RecordableState>(m_pSpare->CreateEmpty());
}

bool StateBuffer::CanLoad(const std::vector<uint32_t>& sizes, std::string& error) const
{
    if (sizes.size() > GetCapacity()) {
        error = std::to_string(sizes.size()) + " states, the ring holds " + std::to_string(GetCapacity());
        return false;
    }
    return true;
}

bool StateBuffer::IsCompatible(const StateBuffer& other) const
{
    return typeid(*this) == typeid(other) && typeid(*m_pSpare) == typeid(*other.m_pSpare);
}

} // namespace Replay
