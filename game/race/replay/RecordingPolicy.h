// A recording policy answers, frame by frame, one yes-or-no question for a replay element:
// store now, capture now, or force a store although nothing changed. Policies are described
// in the replay settings as members of element properties and bound to the race when the
// element is made.
#pragma once
#include <cstdint>
#include <string>

#include "libs/genericlib/Metadata.h"

class CAbsRace;

namespace Replay {

class RecordableState;

// What an element tells its policy for one frame; only the recording policy of a variable
// frame rate element receives the two states.
struct RecordingContext {
    uint32_t frame = 0;
    const RecordableState* newestStored = nullptr;
    const RecordableState* pending = nullptr;
};

class RecordingPolicy {
public:
    virtual uint64_t GetClassId() const;
    virtual ~RecordingPolicy() = default;
    virtual void Observe(const RecordingContext& context) = 0;
    virtual bool ShouldRecord() const = 0;
    virtual void EndStep() = 0;
    virtual void Bind(CAbsRace* race) {}
    // False, naming the key, when the settings gave the policy a value it cannot work with.
    virtual bool Check(std::string& error) const { return true; }

    ZUN_METADATA_DECLARE(RecordingPolicy);
};

} // namespace Replay
