/*
 * Recording compares a captured frame with a copy of the last stored state and either lengthens
 * the newest run or stores a new state in the ring. Playback keeps a cursor on one run together
 * with that run's last frame: the forward and backward calls move it by at most one run, while
 * Seek finds it from the head by adding up the counts. The counts lie in a vector indexed like the
 * ring's slots, so code that moves the head or tail must keep them in step.
 */
#include "game/race/replay/RunLengthReplayElement.h"

#include "game/race/replay/Recordable.h"
#include "game/race/replay/RecordingPolicy.h"
#include "platform/engine/InputStream.h"
#include "platform/engine/OutputStream.h"

namespace Replay {

RunLengthReplayElement::RunLengthReplayElement(Recordable* recordable, uint32_t maxStateCount,
                                               RecordingPolicy* forceRecording, bool createRing)
    : ReplayElement(recordable, maxStateCount, createRing), m_pForceRecording(forceRecording)
{
    // An element made without a ring has no copy and no counts either; ExchangeRingData can bring
    // them in later.
    if (!m_pRing) return;
    // The copy lives outside the ring, with room for the largest state the ring takes.
    m_pLastCopy = m_pRing->CreateDetachedState();
    m_aRepeatCounts.assign(m_pRing->GetSlotCount(), 1);
    Reset();
}

bool RunLengthReplayElement::Record(uint32_t f)
{
    RecordableState* spare = m_pRing->GetSpareState();
    m_pRecordable->Capture(*spare);
    const uint32_t last = NewestIndex();
    const uint32_t c = m_aRepeatCounts[last];
    // The count is a byte, so a run of 255 has to end here before the increment below wraps it to
    // 0. Frame 1 is stored without a comparison, because Reset leaves the last copy as it was.
    bool store = c == kMaxRun || f == 1 || spare->NotEquals(*m_pLastCopy);
    // The policy is asked only on frames that would not be stored anyway, so it does not observe
    // the others.
    if (!store && m_pForceRecording) {
        m_pForceRecording->Observe(RecordingContext{f, nullptr, nullptr});
        store = m_pForceRecording->ShouldRecord();
        m_pForceRecording->EndStep();
    }
    if (store) {
        RecordableState* slot = nullptr;
        const bool full = m_pRing->Acquire(slot, m_bOverwritable);
        if (!slot) return false;
        if (m_uFirstHeldFrame == 0) m_uFirstHeldFrame = f;
        if (m_uFirstRecordedFrame == 0) m_uFirstRecordedFrame = f;
        slot->CopyFrom(*spare);
        m_pLastCopy->CopyFrom(*spare);
        if (full) {
            // 0 means no run length is cached yet. The head leaves slot 0 only when a state is
            // dropped, so the first drop loses the run in slot 0. With runs of 3 and 2 frames from
            // frame 1, the drop moves the first held frame to 4 and caches 2 for the next drop.
            if (m_uOldestRunLength == 0) m_uOldestRunLength = m_aRepeatCounts[0];
            m_uFirstHeldFrame += m_uOldestRunLength;
            m_uOldestRunLength = m_aRepeatCounts[m_pRing->GetHead()];
            // The reused slot still has the count of the state it held before.
            m_aRepeatCounts[NewestIndex()] = 1;
        }
        m_pNewestStored = spare;
    } else {
        ++m_aRepeatCounts[last];
    }
    // Once a ring that may not overwrite is full, the last held frame no longer advances.
    if (m_pRing->IsFull() && !m_bOverwritable) return false;
    m_uLastHeldFrame = m_uLastRecordedFrame = f;
    return store;
}

bool RunLengthReplayElement::PlayForward(uint32_t f)
{
    if (f < m_uFirstHeldFrame || f > m_uLastHeldFrame) return f < m_uLastHeldFrame;
    // Only one run is stepped over per call, so frames have to come in order; a jump needs Seek
    // first.
    if (m_uCursorEnd < f) {
        m_uCursor = m_pRing->Next(m_uCursor);
        m_uCursorEnd += m_aRepeatCounts[m_uCursor];
    }
    const uint32_t e = m_uCursorEnd;
    const uint32_t c = m_aRepeatCounts[m_uCursor];
    // With a cursor end of 10 and a count of 4, the run covers frames 7 to 10 and the next state
    // belongs to frame 11. After the newest state, Get returns null for the next slot.
    ApplyBetween(m_pRing->Get(m_uCursor), e - c + 1, m_pRing->Get(m_pRing->Next(m_uCursor)), e + 1, f);
    return f < m_uLastHeldFrame;
}

bool RunLengthReplayElement::PlayBackward(uint32_t f)
{
    if (f < m_uFirstHeldFrame || f > m_uLastHeldFrame) return m_uFirstHeldFrame < f;
    // True when f lies before the run's first frame. With end 10 and count 4, frame 7 gives 11 <
    // 11 and stays, while frame 6 gives 10 < 11 and moves to the run ending at 6.
    if (f + m_aRepeatCounts[m_uCursor] < m_uCursorEnd + 1) {
        m_uCursorEnd -= m_aRepeatCounts[m_uCursor];
        m_uCursor = m_pRing->Previous(m_uCursor);
    }
    if (const RecordableState* state = m_pRing->Get(m_uCursor)) m_pRecordable->Restore(*state, false);
    return m_uFirstHeldFrame < f;
}

void RunLengthReplayElement::Seek(uint32_t f)
{
    if (m_pRing->IsEmpty()) return;
    m_uCursor = m_pRing->GetHead();
    m_uCursorEnd = m_aRepeatCounts[m_uCursor] + m_uFirstHeldFrame - 1;
    const uint32_t last = NewestIndex();
    // With a first held frame of 5 and counts 3, 1 and 4, the runs end at 7, 8 and 12, so frame 10
    // stops at the third. A frame past the end stops at the newest run.
    while (m_uCursorEnd < f && m_uCursor != last) {
        m_uCursor = m_pRing->Next(m_uCursor);
        m_uCursorEnd += m_aRepeatCounts[m_uCursor];
    }
    RebuildTo(m_pRing->GetHead(), m_uCursor);
}

void RunLengthReplayElement::Truncate(uint32_t f)
{
    if (m_pRing->IsEmpty()) return;
    uint32_t i = m_pRing->GetHead();
    uint32_t end = m_aRepeatCounts[i] + m_uFirstHeldFrame - 1;
    const uint32_t last = NewestIndex();
    while (end < f && i != last) {
        i = m_pRing->Next(i);
        end += m_aRepeatCounts[i];
    }
    // The next Record must compare with the newest state that is kept, not with one that was cut
    // off.
    m_pLastCopy->CopyFrom(*m_pRing->Get(i));
    // Keep the frames before f: the run now ends at f - 1.
    const uint32_t cut = end >= f ? end - f + 1 : 0;
    // For a run of frames 7 to 10, cutting at 9 removes 2 and leaves a count of 2; cutting at 7
    // leaves 0 and the run goes. An f before the first held frame makes cut larger than the count,
    // hence the test.
    m_aRepeatCounts[i] = uint8_t(m_aRepeatCounts[i] > cut ? m_aRepeatCounts[i] - cut : 0);
    if (m_aRepeatCounts[i] == 0) {
        m_aRepeatCounts[i] = 1;
        if (i == m_pRing->GetHead()) {
            // The first run started at f: nothing is kept.
            m_pRing->SetTail(i);
            m_pNewestStored = nullptr;
            return;
        }
        i = m_pRing->Previous(i);
        m_pLastCopy->CopyFrom(*m_pRing->Get(i));
    }
    // Record sets a new slot's count only when the ring was full, so freed slots must go back to 1
    // here.
    for (uint32_t k = m_pRing->Next(i); k != m_pRing->GetTail(); k = m_pRing->Next(k)) m_aRepeatCounts[k] = 1;
    m_pRing->SetTail(m_pRing->Next(i));
}

uint32_t RunLengthReplayElement::ReadRecord(ZUN::InputStream& in, uint32_t f)
{
    const uint32_t last = NewestIndex();
    RecordableState* slot = nullptr;
    m_pRing->Acquire(slot, m_bOverwritable);
    if (!slot) return 0;
    uint8_t count = 0;
    std::string error;
    if (!in.ReadUInt8(count) || count == 0 || !slot->Read(in, error)) {
        m_pRing->SetTail(m_pRing->Previous(m_pRing->GetTail()));
        return 0;
    }
    // The count in a record belongs to the state before it, matching WriteRecord: a run's length
    // is known only once the next state is stored. It therefore goes to the slot that was newest
    // before Acquire.
    m_aRepeatCounts[last] = count;
    if (m_uFirstHeldFrame != 0) {
        m_uLastHeldFrame += count;
    } else {
        m_uFirstHeldFrame = f;
        m_uLastHeldFrame = 0;
    }
    return slot->GetSize() + 1;
}

// Without a stream it only gives the size: 4 bytes of index, 1 of count, then the state. The slot
// two before the tail holds the run that the newest state has just ended.
uint32_t RunLengthReplayElement::WriteRecord(ZUN::OutputStream* out, const RecordableState& state, uint32_t)
{
    if (out) {
        out->WriteUInt32(m_uIndex);
        out->WriteUInt8(m_aRepeatCounts[m_pRing->Wrap(m_pRing->GetTail() + m_pRing->GetSlotCount() - 2)]);
        state.Write(*out);
    }
    return state.GetSize() + 5;
}

void RunLengthReplayElement::Reset()
{
    ReplayElement::Reset();
    m_uOldestRunLength = 0;
    std::fill(m_aRepeatCounts.begin(), m_aRepeatCounts.end(), 1);
    m_uCursorEnd = 0;
}

bool RunLengthReplayElement::SaveTail(ZUN::OutputStream& out) const
{
    const uint32_t count = m_pRing->GetCount();
    for (uint32_t k = 0; k < count; ++k)
        if (!out.WriteUInt8(m_aRepeatCounts[m_pRing->Wrap(m_pRing->GetHead() + k)])) return false;
    return true;
}

// The counts wait in m_aLoaded, so a failed read leaves the element's own counts untouched. A
// count of 0 is refused because a held state stands for at least one frame.
bool RunLengthReplayElement::ReadTail(ZUN::InputStream& in, uint32_t count, uint32_t, uint32_t, std::string& error)
{
    m_aLoaded.assign(count, 0);
    for (uint32_t k = 0; k < count; ++k) {
        const size_t at = in.GetPosition();
        if (!in.ReadUInt8(m_aLoaded[k])) {
            error = "offset " + std::to_string(at) + ": the repeat count of state " + std::to_string(k) + " is cut off";
            return false;
        }
        if (m_aLoaded[k] == 0) {
            error = "offset " + std::to_string(at) + ": repeat count 0 for state " + std::to_string(k);
            return false;
        }
    }
    return true;
}

// Counts go in from slot 0, so the loaded states must lie from the ring's start, with the newest
// stored state already set.
void RunLengthReplayElement::ApplyTail(uint32_t count)
{
    for (uint32_t k = 0; k < count; ++k) m_aRepeatCounts[k] = m_aLoaded[k];
    m_uOldestRunLength = count ? m_aLoaded[0] : 0;
    if (count) m_pLastCopy->CopyFrom(*m_pNewestStored);
    m_aLoaded.clear();
}

void RunLengthReplayElement::ExchangeRingData(ReplayElement& other)
{
    auto& o = static_cast<RunLengthReplayElement&>(other);
    std::swap(m_pLastCopy, o.m_pLastCopy);
    std::swap(m_uOldestRunLength, o.m_uOldestRunLength);
    std::swap(m_aRepeatCounts, o.m_aRepeatCounts);
}

} // namespace Replay
