// How a composed recording policy combines the answers of its two policies: or, and.
#pragma once
#include <cstdint>

#include "libs/genericlib/Metadata.h"

namespace Replay {

class RecordingPolicy;

// Operators hold no state of their own, so the answer depends only on the two policies passed in.
class PolicyOperator {
public:
    virtual uint64_t GetClassId() const;
    // Virtual so that an operator can be deleted through a base pointer.
    virtual ~PolicyOperator() = default;
    // Both policies must have observed the frame before this is called.
    virtual bool Combine(const RecordingPolicy& first, const RecordingPolicy& second) const = 0;

    ZUN_METADATA_DECLARE(PolicyOperator);
};

class PolicyOr : public PolicyOperator {
public:
    uint64_t GetClassId() const override;
    bool Combine(const RecordingPolicy& first, const RecordingPolicy& second) const override;
    ZUN_METADATA_DECLARE(PolicyOr);
};

class PolicyAnd : public PolicyOperator {
public:
    uint64_t GetClassId() const override;
    bool Combine(const RecordingPolicy& first, const RecordingPolicy& second) const override;
    ZUN_METADATA_DECLARE(PolicyAnd);
};

} // namespace Replay
