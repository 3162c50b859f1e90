/*
 * Registers the two ways of joining policy decisions and implements them. Combine only reads what
 * both policies have already decided; observing frames and ending steps is left to the caller.
 * Each class hashes the same string for its metadata and for GetClassId, and the two must stay
 * equal.
 */
#include "game/race/replay/PolicyOperator.h"

#include "game/race/replay/RecordingPolicy.h"
#include "platform/engine/Hash.h"

ZUN_METADATA_DEFINE(Replay::PolicyOperator, "Replay::PolicyOperator")
{
    // Combine is pure virtual here, so only the derived operators can be instantiated.
    c.NoInstancer();
    c.StructIdProperty("ClassID");
    c.Getter("ClassID", &Replay::PolicyOperator::GetClassId);
}

ZUN_METADATA_DEFINE(Replay::PolicyOr, "Replay::PolicyOr")
{
    c.Parent<Replay::PolicyOperator>().StructId(ZUN::Hash64("PolicyOr"));
}

ZUN_METADATA_DEFINE(Replay::PolicyAnd, "Replay::PolicyAnd")
{
    c.Parent<Replay::PolicyOperator>().StructId(ZUN::Hash64("PolicyAnd"));
}

namespace Replay {

uint64_t PolicyOperator::GetClassId() const
{
    static const uint64_t s_id = ZUN::Hash64("PolicyOperator");
    return s_id;
}

uint64_t PolicyOr::GetClassId() const
{
    static const uint64_t s_id = ZUN::Hash64("PolicyOr");
    return s_id;
}

bool PolicyOr::Combine(const RecordingPolicy& first, const RecordingPolicy& second) const
{
    // The second policy is not asked once the first says yes.
    return first.ShouldRecord() || second.ShouldRecord();
}

uint64_t PolicyAnd::GetClassId() const
{
    static const uint64_t s_id = ZUN::Hash64("PolicyAnd");
    return s_id;
}

bool PolicyAnd::Combine(const RecordingPolicy& first, const RecordingPolicy& second) const
{
    // The second policy is not asked when the first says no.
    return first.ShouldRecord() && second.ShouldRecord();
}

} // namespace Replay
