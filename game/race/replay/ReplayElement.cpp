/*
 * Gives all replay elements their shared part: saving and loading the ring of states, exchanging
 * it with another element, and showing a frame from stored states. Save and Load use one field
 * order, and the kind's own data follows through SaveTail, ReadTail and ApplyTail, so a change on
 * one side needs its match on the other. Load and ExchangeStateBuffers finish their checks before
 * they alter the element. The newest-state pointer refers into the ring, so code that clears,
 * refills or swaps the ring updates it too.
 */
#include "game/race/replay/ReplayElement.h"

#include <algorithm>
#include <typeinfo>

#include "game/race/replay/Recordable.h"
#include "platform/engine/InputStream.h"
#include "platform/engine/OutputStream.h"

ZUN_METADATA_DEFINE(Replay::ReplayElement, "Replay::ReplayElement")
{
    c.NoInstancer();
    c.Member("Recordable", &Replay::ReplayElement::m_pRecordable);
}

namespace Replay {

namespace {

std::string At(const ZUN::InputStream& in) { return "offset " + std::to_string(in.GetPosition()); }

} // namespace

ReplayElement::ReplayElement(Recordable* recordable, uint32_t maxStateCount, bool createRing)
    : m_pRecordable(recordable)
{
    // The ring stays null without createRing or a recordable; Save then writes a state count of 0
    // and Load refuses.
    if (createRing && recordable) m_pRing.reset(recordable->CreateStateBuffer(maxStateCount));
}

ReplayElement::~ReplayElement() = default;

void ReplayElement::Reset()
{
    if (m_pRing) m_pRing->Clear();
    // The pointer refers to a slot of the ring just cleared. The index and the overwritable flag
    // survive a reset.
    m_pNewestStored = nullptr;
    m_uFirstHeldFrame = m_uLastHeldFrame = m_uFirstRecordedFrame = m_uLastRecordedFrame = 0;
    m_uCursor = 0;
    m_uSpillOffset = 0;
}

bool ReplayElement::ApplyBetween(const RecordableState* a, uint32_t fa, const RecordableState* b, uint32_t fb,
                                 uint32_t t)
{
    if (m_pRecordable->GetInterpolate() && t != fa && t != fb) {
        if (!a || !b || fa == fb) return false;
        // The casts come before the subtraction because unsigned frames would wrap when fa is the
        // later one: fa 20, fb 10, t 18 gives -2 / -10 = 0.2, with the direction flag false.
        const float fraction = float((double(t) - double(fa)) / (double(fb) - double(fa)));
        m_pRecordable->Interpolate(a, b, fraction, fa < fb);
        return true;
    }
    // Exact hits need no blending. Without interpolation a t strictly between fa and fb matches
    // neither test, so nothing is applied and the result is false.
    if (t == fa && a) {
        m_pRecordable->Restore(*a, false);
        return true;
    }
    if (t == fb && b) {
        m_pRecordable->Restore(*b, false);
        return true;
    }
    return false;
}

void ReplayElement::RebuildTo(uint32_t from, uint32_t to)
{
    // When the recordable declines the catch-up, no state is applied and EndCatchUp is not called.
    if (!m_pRecordable->BeginCatchUp()) return;
    for (uint32_t i = from;; i = m_pRing->Next(i)) {
        if (const RecordableState* state = m_pRing->Get(i)) m_pRecordable->Restore(*state, true);
        // The test follows the restore, so `to` is included and from == to applies one state. The
        // walk also ends at the newest held state if `to` is never met.
        if (i == to || !m_pRing->Holds(m_pRing->Next(i))) break;
    }
    m_pRecordable->EndCatchUp();
}

// Needs a ring that is not empty and frames that ascend from head to newest. The two early returns
// leave a frame strictly between the oldest and newest entries, so the search below finds an entry
// and that entry is never the head.
uint32_t ReplayElement::FindStateIndex(uint32_t frame, const std::vector<uint32_t>& frames, const StateBuffer& ring)
{
    const uint32_t head = ring.GetHead();
    const uint32_t tail = ring.GetTail();
    const uint32_t last = ring.Previous(tail);
    if (frames[head] >= frame) return head;
    if (frame >= frames[last]) return last;
    const auto begin = frames.begin();
    uint32_t found;
    if (head < tail) {
        found = uint32_t(std::lower_bound(begin + head, begin + tail, frame) - begin);
    } else {
        found = uint32_t(std::lower_bound(begin + head, frames.end(), frame) - begin);
        // The held slots wrap here, so each sorted run is searched by itself. With frames {50, 60,
        // 30, 40}, head and tail 2, frame 55 finds nothing in 30, 40, then finds 60 in slot 1;
        // that is too late, so the slot before it, 50, is returned.
        if (found == frames.size()) found = uint32_t(std::lower_bound(begin, begin + tail, frame) - begin);
    }
    if (frames[found] == frame) return found;
    return ring.Previous(found);
}

bool ReplayElement::Save(ZUN::OutputStream& out) const
{
    const uint32_t count = m_pRing ? m_pRing->GetCount() : 0;
    bool ok = out.WriteUInt32(m_uFirstHeldFrame) && out.WriteUInt32(m_uLastHeldFrame) &&
              out.WriteUInt32(m_uFirstRecordedFrame) && out.WriteUInt32(m_uLastRecordedFrame) &&
              out.WriteUInt32(m_uSpillOffset) && out.WriteUInt32(count);
    for (uint32_t k = 0; ok && k < count; ++k) ok = m_pRing->Get(m_pRing->GetHead() + k)->Write(out);
    return ok && SaveTail(out);
}

bool ReplayElement::Load(ZUN::InputStream& in, std::string& error)
{
    if (!m_pRing) {
        error = "the element has no ring to load into";
        return false;
    }
    uint32_t range[5];
    static const char* const names[] = {"first held frame", "last held frame", "first recorded frame",
                                        "last recorded frame", "spill offset"};
    for (int k = 0; k < 5; ++k)
        if (!in.ReadUInt32(range[k])) {
            error = At(in) + ": the " + std::string(names[k]) + " is cut off";
            return false;
        }
    const uint32_t firstHeld = range[0], lastHeld = range[1], firstRecorded = range[2], lastRecorded = range[3];
    // A 0 means no frame, so the order is checked only when both ends are set.
    if (firstHeld && lastHeld && firstHeld > lastHeld) {
        error = "first held frame " + std::to_string(firstHeld) + " after last held frame " + std::to_string(lastHeld);
        return false;
    }
    if (firstRecorded && lastRecorded && firstRecorded > lastRecorded) {
        error = "first recorded frame " + std::to_string(firstRecorded) + " after last recorded frame " +
                std::to_string(lastRecorded);
        return false;
    }
    uint32_t count = 0;
    // Taken before the read, so the messages point at the count itself and not past it.
    const std::string countAt = At(in);
    if (!in.ReadUInt32(count)) {
        error = countAt + ": the state count is cut off";
        return false;
    }
    // The count comes from the stream; checking it first also limits the two vectors below to the
    // ring's capacity.
    if (count > m_pRing->GetCapacity()) {
        error = countAt + ": " + std::to_string(count) + " states, the ring holds " +
                std::to_string(m_pRing->GetCapacity());
        return false;
    }
    // Everything is read into states of its own first, so a refused block changes nothing.
    std::vector<std::unique_ptr<RecordableState>> states(count);
    std::vector<uint32_t> sizes(count);
    for (uint32_t k = 0; k < count; ++k) {
        states[k] = m_pRing->CreateDetachedState();
        std::string why;
        if (!states[k]->Read(in, why)) {
            error = "state " + std::to_string(k) + ": " + why;
            return false;
        }
        sizes[k] = states[k]->GetSize();
    }
    if (!m_pRing->CanLoad(sizes, error)) return false;
    if (!ReadTail(in, count, firstHeld, lastHeld, error)) return false;

    // Nothing can be refused from here on. Reset zeroes the ranges and the spill offset, so they
    // are assigned after it, and ApplyTail comes last because it relies on the states being in
    // their slots.
    Reset();
    m_pRing->PrepareForLoad();
    for (uint32_t k = 0; k < count; ++k) {
        RecordableState* slot = nullptr;
        m_pRing->Acquire(slot, m_bOverwritable);
        slot->CopyFrom(*states[k]);
        m_pNewestStored = slot;
    }
    m_uFirstHeldFrame = firstHeld;
    m_uLastHeldFrame = lastHeld;
    m_uFirstRecordedFrame = firstRecorded;
    m_uLastRecordedFrame = lastRecorded;
    m_uSpillOffset = range[4];
    ApplyTail(count);
    return true;
}

bool ReplayElement::ExchangeStateBuffers(ReplayElement& other, std::string& error)
{
    if (&other == this) return true;
    if (!CanExchangeStateBuffers(other, error)) return false;
    std::swap(m_pRing, other.m_pRing);
    std::swap(m_pNewestStored, other.m_pNewestStored);
    ExchangeRingData(other);
    return true;
}

bool ReplayElement::CanExchangeStateBuffers(const ReplayElement& other, std::string& error) const
{
    // Compares the exact dynamic types, so a derived kind does not match its base.
    if (typeid(*this) != typeid(other)) {
        error = "element " + std::to_string(m_uIndex) + " and element " + std::to_string(other.m_uIndex) +
                " are of different kinds";
        return false;
    }
    // Rings are compared only when both exist, so an element without a ring can take part in an
    // exchange.
    if (m_pRing && other.m_pRing && !m_pRing->IsCompatible(*other.m_pRing)) {
        error = "element " + std::to_string(m_uIndex) + ": the rings hold states of another kind or record size";
        return false;
    }
    if (!IsRingDataCompatible(other)) {
        error = "element " + std::to_string(m_uIndex) + ": the histories hold states of another kind or record size";
        return false;
    }
    return true;
}

} // namespace Replay
