/*
 * Stores states at irregular frames and plays them back between stored neighbours. A table
 * parallel to the ring keeps the frame of each slot's state, 0 for none, so one index serves both.
 * Recording has two stages: a capture waits in the ring's spare state as pending, and a commit
 * copies it into a slot along with its frame. Playback walks a cursor over the ring, while seeking
 * and truncating search the frame table. Loading reads the frames aside first and applies them in
 * a second call.
 */
#include "game/race/replay/VariableFrameRateElement.h"

#include "game/race/replay/Recordable.h"
#include "game/race/replay/RecordingPolicy.h"
#include "platform/engine/InputStream.h"
#include "platform/engine/OutputStream.h"

namespace Replay {

// Stops at the first bad frame and leaves the vector partly filled. With held frames 5 to 20, the
// run 5, 9, 9 fails at state 2, since 9 does not follow 9.
bool ReadFrameTable(ZUN::InputStream& in, uint32_t count, uint32_t firstHeld, uint32_t lastHeld,
                    std::vector<uint32_t>& frames, std::string& error)
{
    frames.assign(count, 0);
    for (uint32_t k = 0; k < count; ++k) {
        const size_t at = in.GetPosition();
        if (!in.ReadUInt32(frames[k])) {
            error = "offset " + std::to_string(at) + ": the frame of state " + std::to_string(k) + " is cut off";
            return false;
        }
        // Frame 0 marks an empty slot in the table, so it is refused even when firstHeld is 0.
        if (frames[k] == 0 || frames[k] < firstHeld || frames[k] > lastHeld) {
            error = "offset " + std::to_string(at) + ": frame " + std::to_string(frames[k]) + " of state " +
                    std::to_string(k) + " outside the held frames " + std::to_string(firstHeld) + " to " +
                    std::to_string(lastHeld);
            return false;
        }
        if (k > 0 && frames[k] <= frames[k - 1]) {
            error = "offset " + std::to_string(at) + ": frame " + std::to_string(frames[k]) + " of state " +
                    std::to_string(k) + " does not follow frame " + std::to_string(frames[k - 1]);
            return false;
        }
    }
    return true;
}

VariableFrameRateElement::VariableFrameRateElement(Recordable* recordable, uint32_t maxStateCount,
                                                   RecordingPolicy* recordingPolicy,
                                                   RecordingPolicy* extractionPolicy, bool createRing)
    : ReplayElement(recordable, maxStateCount, createRing),
      m_pRecordingPolicy(recordingPolicy),
      m_pExtractionPolicy(extractionPolicy)
{
    if (m_pRing) m_auFrames.assign(m_pRing->GetSlotCount(), 0);
}

void VariableFrameRateElement::CaptureNow(uint32_t frame)
{
    m_pPending = m_pRing->GetSpareState();
    m_pRecordable->Capture(*m_pPending);
    m_uPendingFrame = frame;
}

// With an extraction policy the stored frame can lie behind f: a capture at 10 committed at 14 is
// stored under 10. A second commit at 16 with no new capture finds 10 already newest and stores
// nothing.
bool VariableFrameRateElement::Record(uint32_t f)
{
    RecordingContext context{f, m_pNewestStored, m_pPending};
    m_pRecordingPolicy->Observe(context);
    const bool rec = m_pRecordingPolicy->ShouldRecord();
    if (!m_pRing->IsEmpty()) m_uLastHeldFrame = m_uLastRecordedFrame = f;
    if (rec && (!m_pExtractionPolicy || m_uPendingFrame == 0)) CaptureNow(f);
    if (rec && m_auFrames[NewestIndex()] != m_uPendingFrame) {
        // Taken before Acquire moves the tail, because the frame must go into the entry of the
        // slot handed out.
        const uint32_t t = m_pRing->GetTail();
        RecordableState* slot = nullptr;
        const bool full = m_pRing->Acquire(slot, m_bOverwritable);
        if (!slot) {
            // The ring is full and may not be overwritten, so frame f, counted as held above, is
            // taken back out of the range.
            m_uLastHeldFrame = m_uLastRecordedFrame = m_uLastHeldFrame - 1;
            return false;
        }
        slot->CopyFrom(*m_pPending);
        m_pNewestStored = slot;
        if (m_uFirstHeldFrame == 0) m_uFirstHeldFrame = m_uPendingFrame;
        if (m_uFirstRecordedFrame == 0) m_uFirstRecordedFrame = f;
        m_auFrames[t] = m_uPendingFrame;
        if (full) m_uFirstHeldFrame = m_auFrames[m_pRing->GetHead()];
    }
    if (m_pExtractionPolicy) {
        m_pExtractionPolicy->Observe(RecordingContext{f, nullptr, nullptr});
        // Runs after the commit, so a commit in this frame still stores the earlier pick. The
        // frame test avoids capturing f twice.
        if (m_pExtractionPolicy->ShouldRecord() && f != m_uPendingFrame) CaptureNow(f);
        m_pExtractionPolicy->EndStep();
    }
    m_pRecordingPolicy->EndStep();
    return rec;
}

bool VariableFrameRateElement::PlayForward(uint32_t f)
{
    if (f < m_uFirstHeldFrame || f > m_uLastHeldFrame) return f < m_uLastHeldFrame;
    const uint32_t i = m_uCursor;
    const uint32_t j = m_pRing->Next(i);
    const uint32_t fi = m_auFrames[i], fj = m_auFrames[j];
    const RecordableState* a = m_pRing->Get(i);
    // A lower frame after the cursor means the ring wrapped or the slot is empty, so the cursor's
    // state stands in for both neighbours.
    const RecordableState* b = fj < fi ? a : m_pRing->Get(j);
    const uint32_t fb = fj < fi ? fi : fj;
    if (b == a && a && m_pRecordable->GetInterpolate()) m_pRecordable->Restore(*a, false);
    else ApplyBetween(a, fi, b, fb, f);
    // With states at 10 and 14, frame 12 lies between them; reaching 14 moves the cursor there for
    // the frames that follow.
    if (f < m_uLastHeldFrame && fb != 0 && fb <= f) m_uCursor = j;
    return f < m_uLastHeldFrame;
}

bool VariableFrameRateElement::PlayBackward(uint32_t f)
{
    if (f < m_uFirstHeldFrame || f > m_uLastHeldFrame) return m_uFirstHeldFrame < f;
    const uint32_t i = m_uCursor;
    const uint32_t j = m_pRing->Previous(i);
    const uint32_t fi = m_auFrames[i], fj = m_auFrames[j];
    const RecordableState* a = m_pRing->Get(i);
    // Mirror of PlayForward: a higher frame before the cursor means the cursor is on the oldest
    // state.
    const RecordableState* b = fi < fj ? a : m_pRing->Get(j);
    const uint32_t fb = fi < fj ? fi : fj;
    if (b == a && a && m_pRecordable->GetInterpolate()) m_pRecordable->Restore(*a, false);
    else ApplyBetween(a, fi, b, fb, f);
    if (m_uFirstHeldFrame < f && fb != 0 && f <= fb) m_uCursor = j;
    return m_uFirstHeldFrame < f;
}

void VariableFrameRateElement::Seek(uint32_t f)
{
    if (m_pRing->IsEmpty()) return;
    m_uCursor = FindStateIndex(f, m_auFrames, *m_pRing);
    RebuildTo(m_pRing->GetHead(), m_uCursor);
}

// Drops the states from frame f on. With 10, 14 and 20 stored, f = 14 keeps only 10, since a state
// at f itself goes too.
void VariableFrameRateElement::Truncate(uint32_t f)
{
    if (m_pRing->IsEmpty()) return;
    uint32_t i = FindStateIndex(f, m_auFrames, *m_pRing);
    if (m_auFrames[i] < f) i = m_pRing->Next(i);
    m_pRing->SetTail(i);
    m_auFrames[i] = 0;
    m_pNewestStored = i == m_pRing->GetHead() ? nullptr : m_pRing->Get(m_pRing->Previous(i));
    m_pPending = nullptr;
    m_uPendingFrame = 0;
    // The pending capture was just dropped, so if the extraction policy picks f - 1, the
    // recordable is captured again under that frame for the next commit.
    if (m_pExtractionPolicy && f > 1) {
        m_pExtractionPolicy->Observe(RecordingContext{f - 1, nullptr, nullptr});
        if (m_pExtractionPolicy->ShouldRecord()) CaptureNow(f - 1);
        m_pExtractionPolicy->EndStep();
    }
}

uint32_t VariableFrameRateElement::ReadRecord(ZUN::InputStream& in, uint32_t f)
{
    const uint32_t t = m_pRing->GetTail();
    RecordableState* slot = nullptr;
    m_pRing->Acquire(slot, m_bOverwritable);
    if (!slot) return 0;
    std::string error;
    uint32_t frame = 0;
    if (!in.ReadUInt32(frame) || !slot->Read(in, error)) {
        // Gives the acquired slot back, so a record that is cut off leaves no half-read state in
        // the ring.
        m_pRing->SetTail(t);
        return 0;
    }
    m_auFrames[t] = frame;
    if (m_uFirstHeldFrame == 0) {
        frame = f;
        m_uFirstHeldFrame = f;
    }
    m_uLastHeldFrame = frame;
    return slot->GetSize() + 4;
}

// The 8 bytes are the element index and the frame. ReadRecord counts only 4 because it does not
// read the index. With no stream, only the size is worked out.
uint32_t VariableFrameRateElement::WriteRecord(ZUN::OutputStream* out, const RecordableState& state, uint32_t)
{
    if (out) {
        out->WriteUInt32(m_uIndex);
        out->WriteUInt32(m_uPendingFrame);
        state.Write(*out);
    }
    return state.GetSize() + 8;
}

void VariableFrameRateElement::Reset()
{
    ReplayElement::Reset();
    m_pPending = nullptr;
    m_uPendingFrame = 0;
    std::fill(m_auFrames.begin(), m_auFrames.end(), 0);
}

// Written from the head, oldest first, which gives the rising order ReadFrameTable demands.
bool VariableFrameRateElement::SaveTail(ZUN::OutputStream& out) const
{
    const uint32_t count = m_pRing->GetCount();
    for (uint32_t k = 0; k < count; ++k)
        if (!out.WriteUInt32(m_auFrames[m_pRing->Wrap(m_pRing->GetHead() + k)])) return false;
    return true;
}

bool VariableFrameRateElement::ReadTail(ZUN::InputStream& in, uint32_t count, uint32_t firstHeld, uint32_t lastHeld,
                                        std::string& error)
{
    // Read into a separate vector, so a refused table leaves the frames in use untouched.
    return ReadFrameTable(in, count, firstHeld, lastHeld, m_auLoaded, error);
}

void VariableFrameRateElement::ApplyTail(uint32_t count)
{
    for (uint32_t k = 0; k < count; ++k) m_auFrames[k] = m_auLoaded[k];
    // The newest state was stored; nothing is pending.
    m_uPendingFrame = count ? m_auLoaded[count - 1] : 0;
    // Pending and newest now share a frame, so Record does not store the loaded state a second
    // time.
    m_pPending = count ? m_pNewestStored : nullptr;
    m_auLoaded.clear();
}

// The other element must be of this same kind, as the cast is unchecked. The pending pointer leads
// into ring storage, so it is swapped along with the frames; the policies stay.
void VariableFrameRateElement::ExchangeRingData(ReplayElement& other)
{
    auto& o = static_cast<VariableFrameRateElement&>(other);
    std::swap(m_auFrames, o.m_auFrames);
    std::swap(m_pPending, o.m_pPending);
    std::swap(m_uPendingFrame, o.m_uPendingFrame);
}

} // namespace Replay
