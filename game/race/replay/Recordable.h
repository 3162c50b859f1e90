// A part of the running race that a replay element records: it captures its state into a
// recorded state, puts one back, and blends two for a time between them. The concrete kinds
// (objects, dynamics, vehicles ...) are described in the replay settings and made by class.
#pragma once
#include <cstdint>

#include "libs/genericlib/Metadata.h"

class CAbsRace;

namespace Replay {

class RecordableState;
class StateBuffer;

class Recordable {
public:
    virtual uint64_t GetClassId() const;
    virtual ~Recordable() = default;
    virtual void Capture(RecordableState& state) = 0;
    // catchUp: a seek is applying every stored state of a segment in order.
    virtual void Restore(const RecordableState& state, bool catchUp) = 0;
    // A new ring for the element that records this part, owned by the caller.
    virtual StateBuffer* CreateStateBuffer(uint32_t capacity) = 0;
    // True when a seek should apply every stored state up to the target, not the target alone.
    virtual bool BeginCatchUp() { return false; }
    virtual void EndCatchUp() {}
    virtual void Bind(CAbsRace* race) {}
    // Shows the race a fraction t (0 to 1) of the way from a to b.
    virtual void Interpolate(const RecordableState* a, const RecordableState* b, float t, bool forward) {}

    bool GetInterpolate() const { return m_bInterpolate; }
    void SetInterpolate(bool on) { m_bInterpolate = on; }

    bool m_bInterpolate = false;
    ZUN_METADATA_DECLARE(Recordable);
};

} // namespace Replay
