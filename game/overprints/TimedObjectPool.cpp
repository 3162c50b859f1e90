/*
 * Keeps values in fixed slots, so that allocating, finding and ageing are plain scans and a slot
 * is freed by overwriting it with an empty node. Allocate and Find hand out pointers into the
 * slots; after a release or expiry such a pointer still points at the slot, which may by then hold
 * another value.
 */
#include "game/overprints/TimedObjectPool.h"

#include <atomic>

namespace {
std::atomic<uint32_t> s_poolSerial{0};
} // namespace

TimedObjectPool::TimedObjectPool(int groupCount, float ageLimit)
    : m_groups(size_t(groupCount > 0 ? groupCount : 0)), m_fAgeLimit(ageLimit),
      m_uiSerial(s_poolSerial.fetch_add(1, std::memory_order_relaxed) + 1)
{
}

bool TimedObjectPool::SetGroupSlotCount(int group, int count)
{
    if (group < 0 || size_t(group) >= m_groups.size()) return false;
    // Replaces the group's storage contents, so node pointers into it must not be used afterwards.
    m_groups[size_t(group)].assign(size_t(count > 0 ? count : 0), Node{});
    return true;
}

size_t TimedObjectPool::GetGroupSlotCount(int group) const
{
    return group >= 0 && size_t(group) < m_groups.size() ? m_groups[size_t(group)].size() : 0;
}

void TimedObjectPool::Reset()
{
    for (auto& g : m_groups)
        for (Node& n : g) n = Node{};
}

TimedObjectPool::Node* TimedObjectPool::Allocate(int group, const void* value)
{
    if (group < 0 || size_t(group) >= m_groups.size()) return nullptr;
    for (Node& n : m_groups[size_t(group)])
        if (!n.used) {
            n = Node{value, 0.0f, m_uiSerial, true};
            return &n;
        }
    return nullptr;
}

TimedObjectPool::Node* TimedObjectPool::Find(const void* value)
{
    for (auto& g : m_groups)
        for (Node& n : g)
            if (n.used && n.serial == m_uiSerial && n.value == value) return &n;
    return nullptr;
}

void TimedObjectPool::Release(Node* node)
{
    if (node) *node = Node{};
}

void TimedObjectPool::Age(float dt)
{
    for (auto& g : m_groups)
        for (Node& n : g)
            if (n.used) {
                n.age += dt;
                // A node exactly at the limit stays for one more call.
                if (n.age > m_fAgeLimit) n = Node{};
            }
}

size_t TimedObjectPool::GetUsedCount() const
{
    size_t used = 0;
    for (const auto& g : m_groups)
        for (const Node& n : g) used += n.used ? 1 : 0;
    return used;
}
