#include "platform/render/TessellatedHMeshController.h"

namespace ZUN {

void TessellatedHMeshController::FindVisibleMeshes(const GVector4& rect, const CFrustum*,
                                                   CGrowableArray<CMesh*>& visible, CGrowableArray<CMesh*>& second)
{
    ++m_finds;
    m_lastRect = rect;
    for (size_t i = 0; i < m_scriptedVisible.Count(); ++i) visible.PushBack(m_scriptedVisible[i]);
    for (size_t i = 0; i < m_scriptedSecond.Count(); ++i) second.PushBack(m_scriptedSecond[i]);
}

void TessellatedHMeshController::SetVisibleMeshes(const CGrowableArray<CMesh*>& visible,
                                                  const CGrowableArray<CMesh*>& second)
{
    ++m_sets;
    m_givenVisible.Assign(visible);
    m_givenSecond.Assign(second);
}

} // namespace ZUN
