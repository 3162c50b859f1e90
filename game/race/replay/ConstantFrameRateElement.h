// A replay element that stores one state every n frames (frames 1, 1 + n, 1 + 2n ...) and
// finds a frame's states by arithmetic; the only kind that shows fractions of a frame (the
// smooth blends of a rewind).
#pragma once
#include "game/race/replay/ReplayElement.h"

namespace Replay {

class ConstantFrameRateElement : public ReplayElement {
public:
    // frameInterval must be at least 1 (the properties refuse 0).
    ConstantFrameRateElement(Recordable* recordable, uint32_t maxStateCount, uint32_t frameInterval, bool createRing);

    bool Record(uint32_t frame) override;
    void BlendForward(uint32_t frame, float fraction) override;
    void BlendBackward(uint32_t frame, float fraction) override;
    bool PlayForward(uint32_t frame) override;
    bool PlayBackward(uint32_t frame) override;
    void Seek(uint32_t frame) override;
    void Truncate(uint32_t frame) override;
    uint32_t ReadRecord(ZUN::InputStream& in, uint32_t frame) override;
    uint32_t WriteRecord(ZUN::OutputStream* out, const RecordableState& state, uint32_t frame) override;

    uint32_t GetFrameInterval() const { return m_uFrameInterval; }

protected:
    bool SaveTail(ZUN::OutputStream& out) const override;
    bool ReadTail(ZUN::InputStream& in, uint32_t count, uint32_t firstHeld, uint32_t lastHeld,
                  std::string& error) override;
    void ApplyTail(uint32_t count) override { m_uFrameInterval = m_uLoadedInterval; }

private:
    uint32_t m_uFrameInterval;
    uint32_t m_uLoadedInterval = 0;
};

} // namespace Replay
