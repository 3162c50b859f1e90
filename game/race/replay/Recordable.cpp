/*
 * Describes the abstract base of recordable parts to the metadata system: no instancer, a class id
 * hashed once, and the Interpolate member.
 */
#include "game/race/replay/Recordable.h"

#include "platform/engine/Hash.h"

ZUN_METADATA_DEFINE(Replay::Recordable, "Replay::Recordable")
{
    c.NoInstancer();
    c.StructIdProperty("ClassID");
    c.Getter("ClassID", &Replay::Recordable::GetClassId);
    c.Member("Interpolate", &Replay::Recordable::m_bInterpolate);
}

namespace Replay {

uint64_t Recordable::GetClassId() const
{
    static const uint64_t s_id = ZUN::Hash64("Recordable");
    return s_id;
}

} // namespace Replay
