// A skinned 3D object of a car body that the damage model dents: each bone of the physics
// skeleton drives one bone of the object's skin (its bone map), and the bone offsets of the
// physics reach the skin's offset table.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/render/Object3d.h"

namespace ZUN {

class DeformableSkinnedObject;
using DeformableSkinnedObjectList = std::vector<TRef<DeformableSkinnedObject>>;

class DeformableSkinnedObject : public Object {
public:
    // The size of a skin's bone-offset table.
    static constexpr size_t kMaxBones = 64;

    explicit DeformableSkinnedObject(CObject3d* object) : m_object(object) {}
    CObject3d* GetObject3d() const { return m_object.Get(); }
    void SetOwnerList(const DeformableSkinnedObjectList* list) { m_pOwnerList = list; }
    const DeformableSkinnedObjectList* GetOwnerList() const { return m_pOwnerList; }

    // map[j]: the skin bone physics bone j drives; entries outside the table are dropped.
    void SetBoneMap(const int32_t* map, size_t count);
    const std::vector<int32_t>& GetBoneMap() const { return m_boneMap; }
    // Offset j goes to skin bone map[j] (bone j while no map is set); the object is redrawn.
    void ApplyBoneOffsets(const GVector4* offsets, size_t count);
    const GVector4& GetBoneOffset(size_t bone) const { return m_offsets[bone < kMaxBones ? bone : 0]; }
    uint32_t GetRedrawCount() const { return m_uiRedraws; }

private:
    TRef<CObject3d> m_object;
    const DeformableSkinnedObjectList* m_pOwnerList = nullptr;
    std::vector<int32_t> m_boneMap;
    GVector4 m_offsets[kMaxBones] = {};
    uint32_t m_uiRedraws = 0;
};

} // namespace ZUN
