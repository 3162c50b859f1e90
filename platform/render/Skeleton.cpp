/*
 * Copies joint matrices by index into a palette the caller has already sized; entries past the
 * last joint keep their values.
 */
#include "platform/render/Skeleton.h"

namespace ZUN {

void CSkeleton::CompileSkinMatrixPalette(const CSkeleton* skeleton, CGrowableArray<GMatrix>& palette, int flags)
{
    (void)flags;
    if (!skeleton) return;
    const size_t n = palette.Count() < skeleton->m_joints.size() ? palette.Count() : skeleton->m_joints.size();
    for (size_t i = 0; i < n; ++i) palette[i] = skeleton->m_joints[i];
    ++skeleton->m_compiles;
}

} // namespace ZUN
