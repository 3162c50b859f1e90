// One recorded state of a recordable part of the race, as a replay element keeps it in its
// ring: written to and read from replay files, compared to skip unchanged frames, copied.
#pragma once
#include <cstdint>
#include <string>

namespace ZUN {
class InputStream;
class OutputStream;
} // namespace ZUN

namespace Replay {

class RecordableState {
public:
    RecordableState() = default;
    RecordableState(const RecordableState&) = delete;
    RecordableState& operator=(const RecordableState&) = delete;
    virtual ~RecordableState() = default;

    virtual bool Write(ZUN::OutputStream& out) const = 0;
    // False, with the reason in error, when the stream ends early or holds a state this one
    // cannot take; the state is then unusable until written again.
    virtual bool Read(ZUN::InputStream& in, std::string& error) = 0;
    virtual uint32_t GetSize() const = 0;
    // A new state of the same kind.
    virtual RecordableState* CreateEmpty() const = 0;
    virtual bool Equals(const RecordableState& other) const = 0;
    virtual bool NotEquals(const RecordableState& other) const { return !Equals(other); }
    virtual void CopyFrom(const RecordableState& other) = 0;
};

} // namespace Replay
