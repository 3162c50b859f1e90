/*
 * Keeps chosen moments in two stages: Record fills a rolling history whenever the recording policy
 * fires, and KeepHighlight later copies one state from it into the ring that is played and saved.
 * The history and the ring each have a table with one frame number per slot, which must change
 * together with its buffer. The gaps between highlights vary, so Seek searches the table to set
 * m_uCursor, and playback moves on from there.
 */
#include "game/race/replay/HighlightReplayElement.h"

#include "game/race/replay/Recordable.h"
#include "game/race/replay/RecordingPolicy.h"
#include "game/race/replay/VariableFrameRateElement.h"
#include "platform/engine/InputStream.h"
#include "platform/engine/OutputStream.h"

namespace Replay {

HighlightReplayElement::HighlightReplayElement(Recordable* recordable, uint32_t maxStateCount, uint32_t historySize,
                                               RecordingPolicy* recordingPolicy, RecordingPolicy* extractionPolicy,
                                               bool createRing)
    : ReplayElement(recordable, maxStateCount, createRing),
      m_pRecordingPolicy(recordingPolicy),
      m_pExtractionPolicy(extractionPolicy)
{
    // Without a ring there is no history and no table either, so such an element can't record or
    // keep highlights.
    if (!m_pRing) return;
    m_pHistory.reset(recordable->CreateStateBuffer(historySize));
    m_auHistoryFrames.assign(m_pHistory->GetSlotCount(), 0);
    m_auKeptFrames.assign(m_pRing->GetSlotCount(), 0);
    Reset();
}

bool HighlightReplayElement::Record(uint32_t f)
{
    m_pRecordingPolicy->Observe(RecordingContext{f, nullptr, nullptr});
    if (m_pRecordingPolicy->ShouldRecord()) {
        RecordableState* spare = m_pHistory->GetSpareState();
        m_pRecordable->Capture(*spare);
        // Acquire moves the tail, so the index of the slot about to be filled is read first; the
        // frame table needs it.
        const uint32_t t = m_pHistory->GetTail();
        RecordableState* slot = nullptr;
        m_pHistory->Acquire(slot, true);
        slot->CopyFrom(*spare);
        m_auHistoryFrames[t] = f;
    }
    m_pRecordingPolicy->EndStep();
    // False even when a state was stored, since it went to the history and the ring is unchanged.
    return false;
}

uint32_t HighlightReplayElement::KeepHighlight(uint32_t f)
{
    if (m_pHistory->IsEmpty()) return 0;
    const uint32_t i = FindStateIndex(f + 1, m_auHistoryFrames, *m_pHistory);
    // The kept state goes by its own frame k, which may differ from f; k is also what the caller
    // gets back and must pass to DropHighlight.
    const uint32_t k = m_auHistoryFrames[i];
    // Keeping the newest highlight again returns its frame without storing it twice.
    if (!m_pRing->IsEmpty() && m_auKeptFrames[NewestIndex()] == k) return k;
    const uint32_t t = m_pRing->GetTail();
    RecordableState* slot = nullptr;
    const bool full = m_pRing->Acquire(slot, m_bOverwritable);
    // With no slot to be had, nothing has changed yet, and 0 tells that nothing was kept.
    if (!slot) return 0;
    slot->CopyFrom(*m_pHistory->Get(i));
    m_pNewestStored = slot;
    if (m_uFirstHeldFrame == 0) m_uFirstHeldFrame = k;
    if (m_uFirstRecordedFrame == 0) m_uFirstRecordedFrame = k;
    m_uLastHeldFrame = m_uLastRecordedFrame = k;
    m_auKeptFrames[t] = k;
    // After an overwrite another state is the oldest. Its frame must come from the table, as the
    // gaps are uneven.
    if (full) m_uFirstHeldFrame = m_auKeptFrames[m_pRing->GetHead()];
    return k;
}

bool HighlightReplayElement::DropHighlight(uint32_t f)
{
    if (m_pRing->IsEmpty()) return false;
    const uint32_t i = FindStateIndex(f, m_auKeptFrames, *m_pRing);
    // Only an exact match is dropped; a frame that was not kept changes nothing.
    if (m_auKeptFrames[i] != f) return false;
    // Remove moves the tail back, so the old one is noted to find the table entry left over
    // afterwards.
    const uint32_t oldTail = m_pRing->GetTail();
    if (!m_pRing->Remove(i)) return false;
    // Closes the same gap in the table. With frames 10, 40 and 70 in slots 0 to 2, dropping 40
    // moves 70 to slot 1, and slot 2 is then set to 0.
    for (uint32_t k = i; k != m_pRing->GetTail(); k = m_pRing->Next(k)) m_auKeptFrames[k] = m_auKeptFrames[m_pRing->Next(k)];
    m_auKeptFrames[m_pRing->Previous(oldTail)] = 0;
    if (m_pRing->IsEmpty()) {
        // With nothing left, all four frames return to 0, so the next highlight starts the ranges
        // anew.
        m_uFirstHeldFrame = m_uLastHeldFrame = m_uFirstRecordedFrame = m_uLastRecordedFrame = 0;
        m_pNewestStored = nullptr;
        return true;
    }
    m_pNewestStored = m_pRing->Get(NewestIndex());
    // Only dropping an end changes the range: of 10, 40 and 70, losing 70 makes 40 the last frame,
    // while losing 40 changes neither end.
    if (f == m_uLastHeldFrame) m_uLastHeldFrame = m_uLastRecordedFrame = m_auKeptFrames[NewestIndex()];
    if (f == m_uFirstHeldFrame) m_uFirstHeldFrame = m_uFirstRecordedFrame = m_auKeptFrames[m_pRing->GetHead()];
    return true;
}

bool HighlightReplayElement::PlayForward(uint32_t f)
{
    if (f < m_uFirstHeldFrame || f > m_uLastHeldFrame) return f < m_uLastHeldFrame;
    // The pair is taken from the cursor without a search, so Seek must have placed it, and frames
    // must then follow in order.
    const uint32_t i = m_uCursor;
    const uint32_t j = m_pRing->Next(i);
    ApplyBetween(m_pRing->Get(i), m_auKeptFrames[i], m_pRing->Get(j), m_auKeptFrames[j], f);
    // The cursor moves after the pair is applied, so frame 40 is still shown from the pair 10 and
    // 40. An entry of 0 is an empty slot and is never entered.
    if (f < m_uLastHeldFrame && m_auKeptFrames[j] != 0 && m_auKeptFrames[j] <= f) m_uCursor = j;
    return f < m_uLastHeldFrame;
}

bool HighlightReplayElement::PlayBackward(uint32_t f)
{
    if (f < m_uFirstHeldFrame || f > m_uLastHeldFrame) return m_uFirstHeldFrame < f;
    const uint32_t i = m_uCursor;
    // Here the cursor stands on the newer state and j is the older one; the cursor steps back once
    // f has come down to j's frame.
    const uint32_t j = m_pRing->Previous(i);
    ApplyBetween(m_pRing->Get(i), m_auKeptFrames[i], m_pRing->Get(j), m_auKeptFrames[j], f);
    if (m_uFirstHeldFrame < f && m_auKeptFrames[j] != 0 && f <= m_auKeptFrames[j]) m_uCursor = j;
    return m_uFirstHeldFrame < f;
}

void HighlightReplayElement::Seek(uint32_t f)
{
    if (m_pRing->IsEmpty()) return;
    m_uCursor = FindStateIndex(f, m_auKeptFrames, *m_pRing);
    RebuildTo(m_pRing->GetHead(), m_uCursor);
}

void HighlightReplayElement::Truncate(uint32_t f)
{
    if (m_pRing->IsEmpty()) return;
    uint32_t i = FindStateIndex(f, m_auKeptFrames, *m_pRing);
    // A state before f stays and the cut falls after it; a state at f is cut off itself.
    if (m_auKeptFrames[i] < f) i = m_pRing->Next(i);
    m_pRing->SetTail(i);
}

uint32_t HighlightReplayElement::ReadRecord(ZUN::InputStream& in, uint32_t f)
{
    const uint32_t t = m_pRing->GetTail();
    RecordableState* slot = nullptr;
    m_pRing->Acquire(slot, m_bOverwritable);
    if (!slot) return 0;
    uint32_t frame = 0;
    std::string error;
    if (!in.ReadUInt32(frame) || !slot->Read(in, error)) {
        // The taken slot is given back and its table entry stays as it was.
        m_pRing->SetTail(t);
        return 0;
    }
    m_auKeptFrames[t] = frame;
    if (m_uFirstHeldFrame == 0) {
        frame = f;
        m_uFirstHeldFrame = f;
    }
    m_uLastHeldFrame = frame;
    return slot->GetSize() + 4;
}

uint32_t HighlightReplayElement::WriteRecord(ZUN::OutputStream* out, const RecordableState& state, uint32_t f)
{
    if (out) {
        out->WriteUInt32(m_uIndex);
        out->WriteUInt32(f);
        state.Write(*out);
    }
    // The 8 bytes are the index and the frame number. ReadRecord adds only 4, as it reads the
    // frame number but not the index.
    return state.GetSize() + 8;
}

void HighlightReplayElement::Reset()
{
    ReplayElement::Reset();
    // The history goes with its frames: states whose frames are forgotten could only be
    // kept as frame 0, which means none.
    if (m_pHistory) m_pHistory->Clear();
    std::fill(m_auHistoryFrames.begin(), m_auHistoryFrames.end(), 0);
    std::fill(m_auKeptFrames.begin(), m_auKeptFrames.end(), 0);
}

bool HighlightReplayElement::SaveTail(ZUN::OutputStream& out) const
{
    const uint32_t count = m_pRing->GetCount();
    // Written from oldest to newest, not in slot order, since the head can be at any slot.
    for (uint32_t k = 0; k < count; ++k)
        if (!out.WriteUInt32(m_auKeptFrames[m_pRing->Wrap(m_pRing->GetHead() + k)])) return false;
    return true;
}

bool HighlightReplayElement::ReadTail(ZUN::InputStream& in, uint32_t count, uint32_t firstHeld, uint32_t lastHeld,
                                      std::string& error)
{
    // The table is read aside, so a refused one leaves the kept frames alone.
    return ReadFrameTable(in, count, firstHeld, lastHeld, m_auLoaded, error);
}

void HighlightReplayElement::ApplyTail(uint32_t count)
{
    // Fills the slots from 0 upward, which fits only a ring whose loaded states lie there in the
    // same order.
    for (uint32_t k = 0; k < count; ++k) m_auKeptFrames[k] = m_auLoaded[k];
    m_auLoaded.clear();
}

void HighlightReplayElement::ExchangeRingData(ReplayElement& other)
{
    // The cast is unchecked, so other must be a highlight element too.
    auto& o = static_cast<HighlightReplayElement&>(other);
    std::swap(m_auKeptFrames, o.m_auKeptFrames);
    // The history and its frames must move together, or its states would be taken for other
    // frames.
    std::swap(m_pHistory, o.m_pHistory);
    std::swap(m_auHistoryFrames, o.m_auHistoryFrames);
}

bool HighlightReplayElement::IsRingDataCompatible(const ReplayElement& other) const
{
    auto& o = static_cast<const HighlightReplayElement&>(other);
    // Where either side has no history there is nothing to compare, so the two count as
    // compatible.
    return !m_pHistory || !o.m_pHistory || m_pHistory->IsCompatible(*o.m_pHistory);
}

} // namespace Replay
