/*
 * Decides once per observed frame whether the pending capture is worth storing.
 */
#include "game/race/replay/OnChangePolicy.h"

#include "game/race/replay/RecordableState.h"
#include "platform/engine/Hash.h"

ZUN_METADATA_DEFINE(Replay::OnChangePolicy, "Replay::OnChangePolicy")
{
    c.Parent<Replay::RecordingPolicy>().StructId(ZUN::Hash64("OnChangePolicy"));
}

namespace Replay {

uint64_t OnChangePolicy::GetClassId() const
{
    static const uint64_t s_id = ZUN::Hash64("OnChangePolicy");
    return s_id;
}

void OnChangePolicy::Observe(const RecordingContext& context)
{
    // The null tests come first because the comparison dereferences both states. The result
    // replaces the previous decision, so a later unchanged frame clears it.
    m_bDecision = !context.newestStored || !context.pending || context.pending->NotEquals(*context.newestStored);
}

} // namespace Replay
