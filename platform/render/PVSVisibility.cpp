/*
 * Counts registrations per object index and, on each update, marks which registered indices are in
 * the world's visible set; range queries read those marks.
 */
#include "platform/render/PVSVisibility.h"

namespace ZUN {

CPVSVisibility::CPVSVisibility(CPVSWorld* world) : m_pWorld(world) { ObjectRef::AddRef(m_pWorld); }

CPVSVisibility::~CPVSVisibility() { ObjectRef::Release(m_pWorld); }

void CPVSVisibility::RegisterObject(uint32_t index)
{
    // Widened before the addition, so the largest index cannot wrap to size 0.
    if (m_registered.size() <= index) m_registered.resize(size_t(index) + 1, 0);
    ++m_registered[index];
}

void CPVSVisibility::RegisterRange(uint32_t first, uint32_t end)
{
    for (uint32_t i = first; i < end; ++i) RegisterObject(i);
    ++m_rangeRegistrations;
}

void CPVSVisibility::Update(CCamera* camera)
{
    ++m_updates;
    m_pLastCamera = camera;
    m_visible.assign(m_registered.size(), 0);
    if (!m_pWorld) return;
    for (uint32_t i : m_pWorld->GetVisibleSet())
        if (IsRegistered(i)) m_visible[i] = 1;
}

void CPVSVisibility::GetVisibleRange(CGrowableArray<uint32_t>& out, uint32_t first, uint32_t end) const
{
    // An index registered since the last update may lie past the marks, so the range is clipped:
    // with 10 marks, [8, 20) reads 8 and 9.
    const uint32_t last = end < m_visible.size() ? end : uint32_t(m_visible.size());
    for (uint32_t i = first; i < last; ++i)
        if (m_visible[i]) out.PushBack(i);
}

} // namespace ZUN
