/*
 * Answers visibility queries by filtering a preset index set, and keeps named index ranges in a
 * list searched by the hash of their names.
 */
#include "platform/render/PVSWorld.h"

#include "platform/engine/Hash.h"

namespace ZUN {

void CPVSWorld::ComputeVisibilityRange(const CCamera* camera, uint32_t first, uint32_t end,
                                       CGrowableArray<uint32_t>& out, uint8_t) const
{
    ++m_rangeQueries;
    if (!camera) return;
    for (uint32_t i : m_visible)
        if (i >= first && i < end) out.PushBack(i);
}

void CPVSWorld::SetNamedRange(const char* name, uint32_t first, uint32_t last)
{
    // A null name hashes as the empty one, here and in FindNamedRange. Setting a name again
    // overwrites its entry, so each id stays unique in the list.
    const uint64_t id = Hash64(name ? name : "");
    for (NamedRange& r : m_ranges) {
        if (r.id == id) {
            r.first = first;
            r.last = last;
            return;
        }
    }
    m_ranges.push_back({id, first, last});
}

bool CPVSWorld::FindNamedRange(const char* name, uint32_t* first, uint32_t* last) const
{
    const uint64_t id = Hash64(name ? name : "");
    for (const NamedRange& r : m_ranges) {
        if (r.id != id) continue;
        if (first) *first = r.first;
        if (last) *last = r.last;
        return true;
    }
    return false;
}

} // namespace ZUN
