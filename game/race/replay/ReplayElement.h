// A replay element binds one recordable to one ring of recorded states and decides, frame by
// frame, which states to store and how to show a frame from the stored ones. The replay
// controller calls the same operations on every element; the kinds implement them.
// A frame is a fixed race step counted from 1; 0 means none.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/race/replay/StateBuffer.h"
#include "libs/genericlib/Metadata.h"

namespace ZUN {
class InputStream;
class OutputStream;
} // namespace ZUN

namespace Replay {

class Recordable;

class ReplayElement {
public:
    // Asks the recordable for a ring of maxStateCount states when createRing is set.
    ReplayElement(Recordable* recordable, uint32_t maxStateCount, bool createRing);
    ReplayElement(const ReplayElement&) = delete;
    ReplayElement& operator=(const ReplayElement&) = delete;
    virtual ~ReplayElement();

    // Stores a state for the frame when the kind's rule says so; true when the step counts
    // as recorded.
    virtual bool Record(uint32_t frame) = 0;
    virtual void BlendForward(uint32_t frame, float fraction) {}
    virtual void BlendBackward(uint32_t frame, float fraction) {}
    // True while the frame is before the last held frame.
    virtual bool PlayForward(uint32_t frame) = 0;
    // True while the frame is after the first held frame.
    virtual bool PlayBackward(uint32_t frame) = 0;
    virtual void Seek(uint32_t frame) = 0;
    // Drops what was stored for the frame and every later one.
    virtual void Truncate(uint32_t frame) = 0;
    // One spill record body into a new ring slot; the bytes read, 0 when refused.
    virtual uint32_t ReadRecord(ZUN::InputStream& in, uint32_t frame) = 0;
    // One spill record; without a stream only its size.
    virtual uint32_t WriteRecord(ZUN::OutputStream* out, const RecordableState& state, uint32_t frame) = 0;
    // The range, then every held state oldest first, then the kind's per-state data.
    bool Save(ZUN::OutputStream& out) const;
    // Reads what Save wrote. The whole block is checked before anything changes: false, with
    // the reason (offset and value) in error, leaves the element as it was.
    bool Load(ZUN::InputStream& in, std::string& error);
    virtual uint32_t KeepHighlight(uint32_t frame) { return 0; }
    virtual bool DropHighlight(uint32_t frame) { return false; }
    virtual void Reset();

    // Exchanges rings with an element of the same kind, with whatever travels with a ring (the
    // per-slot tables, the states that live in it). Refused, with the reason, for another
    // kind or a ring of other states or another record size.
    bool ExchangeStateBuffers(ReplayElement& other, std::string& error);
    bool CanExchangeStateBuffers(const ReplayElement& other, std::string& error) const;

    // Shows frame t from state a at frame fa and state b at frame fb.
    bool ApplyBetween(const RecordableState* a, uint32_t fa, const RecordableState* b, uint32_t fb, uint32_t t);
    // Applies every held state from one ring index to another, for recordables whose states
    // depend on all earlier ones.
    void RebuildTo(uint32_t from, uint32_t to);
    // The held state for a frame when every slot carries the frame it was stored for: the
    // state of that frame, or the newest one before it (the head for earlier frames).
    static uint32_t FindStateIndex(uint32_t frame, const std::vector<uint32_t>& frames, const StateBuffer& ring);

    bool Holds(uint32_t frame) const { return m_uFirstHeldFrame <= frame && frame <= m_uLastHeldFrame; }
    bool HasRecorded(uint32_t frame) const
    {
        return m_uFirstRecordedFrame <= frame && frame <= m_uLastRecordedFrame;
    }

    uint32_t GetIndex() const { return m_uIndex; }
    void SetIndex(uint32_t index) { m_uIndex = index; }
    bool IsOverwritable() const { return m_bOverwritable; }
    void SetOverwritable(bool on) { m_bOverwritable = on; }
    Recordable* GetRecordable() const { return m_pRecordable; }
    StateBuffer* GetStateBuffer() const { return m_pRing.get(); }
    const RecordableState* GetNewestStoredState() const { return m_pNewestStored; }
    uint32_t GetFirstHeldFrame() const { return m_uFirstHeldFrame; }
    uint32_t GetLastHeldFrame() const { return m_uLastHeldFrame; }
    uint32_t GetFirstRecordedFrame() const { return m_uFirstRecordedFrame; }
    uint32_t GetLastRecordedFrame() const { return m_uLastRecordedFrame; }
    uint32_t GetCursor() const { return m_uCursor; }
    uint32_t GetSpillOffset() const { return m_uSpillOffset; }
    // The frames recorded, as a replay file gives them when the states are in a spill file.
    void SetRecordedRange(uint32_t first, uint32_t last)
    {
        m_uFirstRecordedFrame = first;
        m_uLastRecordedFrame = last;
    }
    void SetSpillOffset(uint32_t offset) { m_uSpillOffset = offset; }

    ZUN_METADATA_DECLARE(ReplayElement);

protected:
    // The kind's data after the held states, oldest first.
    virtual bool SaveTail(ZUN::OutputStream& out) const { return true; }
    // Reads and checks the kind's data for `count` held states into the kind's own scratch;
    // the element does not change yet.
    virtual bool ReadTail(ZUN::InputStream& in, uint32_t count, uint32_t firstHeld, uint32_t lastHeld,
                          std::string& error)
    {
        return true;
    }
    // Puts the checked data in place once the ring holds the loaded states in slots 0 on.
    virtual void ApplyTail(uint32_t count) {}
    // Exchanges what travels with the ring besides the ring itself.
    virtual void ExchangeRingData(ReplayElement& other) {}
    // Whether this element's other rings (a history) match the other's.
    virtual bool IsRingDataCompatible(const ReplayElement& other) const { return true; }

    // The newest held ring index.
    uint32_t NewestIndex() const { return m_pRing->Previous(m_pRing->GetTail()); }

    uint32_t m_uIndex = 0;
    bool m_bOverwritable = false;
    Recordable* m_pRecordable;
    std::unique_ptr<StateBuffer> m_pRing;
    RecordableState* m_pNewestStored = nullptr;
    uint32_t m_uFirstHeldFrame = 0;
    uint32_t m_uLastHeldFrame = 0;
    uint32_t m_uFirstRecordedFrame = 0;
    uint32_t m_uLastRecordedFrame = 0;
    uint32_t m_uCursor = 0;
    uint32_t m_uSpillOffset = 0;
};

} // namespace Replay
