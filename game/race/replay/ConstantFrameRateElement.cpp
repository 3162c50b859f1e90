/*
 * Records one state every n frames without storing frame numbers: the state k places after the
 * ring's head belongs to frame m_uFirstHeldFrame + n * k. Playing, blending, seeking and
 * truncating all use that sum, so it must stay true whenever the ring changes. Record and
 * ReadRecord therefore move the first held frame on when a full ring drops its oldest states.
 * Frame 0 stands for no frame held.
 */
#include "game/race/replay/ConstantFrameRateElement.h"

#include "game/race/replay/Recordable.h"
#include "platform/engine/InputStream.h"
#include "platform/engine/OutputStream.h"

namespace Replay {

ConstantFrameRateElement::ConstantFrameRateElement(Recordable* recordable, uint32_t maxStateCount,
                                                   uint32_t frameInterval, bool createRing)
    : ReplayElement(recordable, maxStateCount, createRing), m_uFrameInterval(frameInterval ? frameInterval : 1)
{
}

bool ConstantFrameRateElement::Record(uint32_t frame)
{
    const uint32_t n = m_uFrameInterval;
    // An interval of 1 is let through first, because a remainder by 1 is never 1. With n 3, frames
    // 1, 4 and 7 pass.
    if (n != 1 && frame % n != 1) return false;
    // Read before Acquire, which may move the head; the difference tells how many states were
    // dropped.
    const uint32_t oldHead = m_pRing->GetHead();
    RecordableState* slot = nullptr;
    const bool full = m_pRing->Acquire(slot, m_bOverwritable);
    if (!slot) return false;
    if (m_uFirstHeldFrame == 0) m_uFirstHeldFrame = frame;
    if (m_uFirstRecordedFrame == 0) m_uFirstRecordedFrame = frame;
    m_pRecordable->Capture(*slot);
    m_pNewestStored = slot;
    m_uLastHeldFrame = m_uLastRecordedFrame = frame;
    if (full) {
        const uint32_t head = m_pRing->GetHead();
        // The head may have wrapped: from slot 7 to slot 1 in a ring of 8 slots is 1 + 8 - 7 = 2
        // states, so with n 3 the held range starts 6 frames later.
        const uint32_t moved = head >= oldHead ? head - oldHead : head + m_pRing->GetSlotCount() - oldHead;
        m_uFirstHeldFrame += n * moved;
    }
    return true;
}

bool ConstantFrameRateElement::PlayForward(uint32_t f)
{
    // Outside the held range nothing is applied; the result still tells whether frames remain,
    // true before the range and false after it.
    if (f < m_uFirstHeldFrame || f > m_uLastHeldFrame) return f < m_uLastHeldFrame;
    const uint32_t n = m_uFrameInterval;
    // With n 5, first held frame 1 and f 8, k is 7 / 5 = 1 and a is 6, so the states of frames 6
    // and 11 are used.
    const uint32_t k = (f - m_uFirstHeldFrame) / n;
    const uint32_t i = m_pRing->Wrap(m_pRing->GetHead() + k);
    const uint32_t a = m_uFirstHeldFrame + n * k;
    ApplyBetween(m_pRing->Get(i), a, m_pRing->Get(m_pRing->Next(i)), a + n, f);
    // The cursor moves on the last frame before the next state, frame 10 in a gap from 6 to 11.
    if (f < m_uLastHeldFrame && f + 1 == a + n) m_uCursor = m_pRing->Next(m_uCursor);
    return f < m_uLastHeldFrame;
}

bool ConstantFrameRateElement::PlayBackward(uint32_t f)
{
    if (f < m_uFirstHeldFrame || f > m_uLastHeldFrame) return m_uFirstHeldFrame < f;
    const uint32_t n = m_uFrameInterval;
    const uint32_t d = f - m_uFirstHeldFrame;
    uint32_t k = d / n;
    // Going backward, a frame that has its own state belongs to the gap below it. With n 5 and
    // first held frame 1, frame 11 gives k 2, lowered to 1, so the pair is 11 and 6.
    if (d % n == 0 && k > 0) --k;
    const uint32_t i = m_pRing->Wrap(m_pRing->GetHead() + k);
    const uint32_t a = m_uFirstHeldFrame + n * k;
    const uint32_t b = a + n;
    ApplyBetween(m_pRing->Get(m_pRing->Next(i)), b, m_pRing->Get(i), a, f);
    if (m_uFirstHeldFrame < f && f == b + 1) m_uCursor = m_pRing->Previous(m_uCursor);
    return m_uFirstHeldFrame < f;
}

void ConstantFrameRateElement::BlendForward(uint32_t f, float x)
{
    // The last held frame has no later state to blend towards, so it is left out.
    if (f < m_uFirstHeldFrame || f >= m_uLastHeldFrame) return;
    const uint32_t n = m_uFrameInterval;
    const uint32_t k = (f - m_uFirstHeldFrame) / n;
    const uint32_t i = m_pRing->Wrap(m_pRing->GetHead() + k);
    const uint32_t a = m_uFirstHeldFrame + n * k;
    // With a 6, n 5, f 7 and x 0.5, t is 1.5 / 5 = 0.3. Doubles keep the fraction that a float
    // would lose on large frame numbers.
    const float t = float((double(f) + x - double(a)) / n);
    m_pRecordable->Interpolate(m_pRing->Get(i), m_pRing->Get(m_pRing->Next(i)), t, true);
}

void ConstantFrameRateElement::BlendBackward(uint32_t f, float x)
{
    if (f <= m_uFirstHeldFrame || f > m_uLastHeldFrame) return;
    const uint32_t n = m_uFrameInterval;
    const uint32_t d = f - m_uFirstHeldFrame;
    uint32_t k = d / n;
    if (d % n == 0 && k > 0) --k;
    const uint32_t i = m_pRing->Wrap(m_pRing->GetHead() + k);
    const uint32_t a = m_uFirstHeldFrame + n * k;
    const uint32_t b = a + n;
    // Measured downward from the newer state: with b 11, n 5, f 10 and x 0.5, t is (11 - 9.5) / 5
    // = 0.3.
    const float t = float((double(b) - (double(f) - x)) / n);
    m_pRecordable->Interpolate(m_pRing->Get(m_pRing->Next(i)), m_pRing->Get(i), t, false);
}

void ConstantFrameRateElement::Seek(uint32_t f)
{
    if (m_pRing->IsEmpty()) return;
    const uint32_t k = f >= m_uFirstHeldFrame ? (f - m_uFirstHeldFrame) / m_uFrameInterval : 0;
    m_uCursor = m_pRing->Wrap(m_pRing->GetHead() + k);
    RebuildTo(m_pRing->GetHead(), m_uCursor);
}

void ConstantFrameRateElement::Truncate(uint32_t f)
{
    if (m_pRing->IsEmpty()) return;
    const uint32_t n = m_uFrameInterval;
    const uint32_t d = f >= m_uFirstHeldFrame ? f - m_uFirstHeldFrame : 0;
    // Rounds up, so states before f stay and one at f goes. With n 5 and first held frame 1, f 8
    // keeps frames 1 and 6, while f 6 keeps only frame 1.
    const uint32_t k = (d + n - 1) / n;
    m_pRing->SetTail(m_pRing->GetHead() + k);
}

uint32_t ConstantFrameRateElement::ReadRecord(ZUN::InputStream& in, uint32_t f)
{
    RecordableState* slot = nullptr;
    const uint32_t oldHead = m_pRing->GetHead();
    const bool full = m_pRing->Acquire(slot, m_bOverwritable);
    if (!slot) return 0;
    std::string error;
    if (!slot->Read(in, error)) {
        // Acquire has already taken the slot, so a record that can't be read gives it back.
        m_pRing->SetTail(m_pRing->Previous(m_pRing->GetTail()));
        return 0;
    }
    const uint32_t n = m_uFrameInterval;
    // Records carry no frame number: each later one adds n, and f places only the first. With n 5,
    // f 8 becomes 8 + 3 = 11, while f 6 stays 6.
    if (m_uFirstHeldFrame != 0) {
        m_uLastHeldFrame += n;
        // A full ring that took the record dropped its oldest states: the held range starts
        // that much later.
        if (full) {
            const uint32_t head = m_pRing->GetHead();
            const uint32_t moved = head >= oldHead ? head - oldHead : head + m_pRing->GetSlotCount() - oldHead;
            m_uFirstHeldFrame += n * moved;
        }
    } else {
        // The next recording frame at or after f.
        m_uFirstHeldFrame = m_uLastHeldFrame = f + ((n - f % n + 1) % n);
    }
    return slot->GetSize();
}

uint32_t ConstantFrameRateElement::WriteRecord(ZUN::OutputStream* out, const RecordableState& state, uint32_t)
{
    if (out) {
        out->WriteUInt32(m_uIndex);
        state.Write(*out);
    }
    // The 4 bytes are the element's index. With a null out nothing is written, so the size can be
    // asked for alone.
    return state.GetSize() + 4;
}

bool ConstantFrameRateElement::SaveTail(ZUN::OutputStream& out) const { return out.WriteUInt32(m_uFrameInterval); }

bool ConstantFrameRateElement::ReadTail(ZUN::InputStream& in, uint32_t, uint32_t, uint32_t, std::string& error)
{
    const size_t at = in.GetPosition();
    // The interval is read aside and used only from ApplyTail on, so a failed read leaves the
    // current one in place.
    if (!in.ReadUInt32(m_uLoadedInterval)) {
        error = "offset " + std::to_string(at) + ": the \"FrameInterval\" is cut off";
        return false;
    }
    // Zero is refused because frames are divided by the interval.
    if (m_uLoadedInterval == 0) {
        error = "offset " + std::to_string(at) + ": \"FrameInterval\" 0";
        return false;
    }
    return true;
}

} // namespace Replay
