/*
 * Describes the abstract policy base to the metadata system, without an instancer, and hashes its
 * class id once, on first use.
 */
#include "game/race/replay/RecordingPolicy.h"

#include "platform/engine/Hash.h"

ZUN_METADATA_DEFINE(Replay::RecordingPolicy, "Replay::RecordingPolicy")
{
    c.NoInstancer();
    c.StructIdProperty("ClassID");
    c.Getter("ClassID", &Replay::RecordingPolicy::GetClassId);
}

namespace Replay {

uint64_t RecordingPolicy::GetClassId() const
{
    static const uint64_t s_id = ZUN::Hash64("RecordingPolicy");
    return s_id;
}

} // namespace Replay
