/*
 * Routes physics bone offsets through an optional map into the skin's fixed offset table.
 */
#include "libs/zunutils/DeformableSkinnedObject.h"

namespace ZUN {

void DeformableSkinnedObject::SetBoneMap(const int32_t* map, size_t count)
{
    m_boneMap.assign(map, map + (map ? count : 0));
}

void DeformableSkinnedObject::ApplyBoneOffsets(const GVector4* offsets, size_t count)
{
    if (!offsets) return;
    for (size_t j = 0; j < count && j < kMaxBones; ++j) {
        // With the map {5}, offset 0 lands in slot 5 and offset 1 is dropped.
        const int32_t bone = j < m_boneMap.size() ? m_boneMap[j] : (m_boneMap.empty() ? int32_t(j) : -1);
        if (bone >= 0 && size_t(bone) < kMaxBones) m_offsets[bone] = offsets[j];
    }
    ++m_uiRedraws;
}

} // namespace ZUN
