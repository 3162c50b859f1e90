// Fuzz entry: any bytes as a ".bin" archive, parsed and, when accepted, written back to the
// same bytes, its animation clips and instanced objects' copies checked and built into a world.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "platform/render/Archive.h"
#include "platform/render/InstancingLODModel3d.h"
#include "platform/render/World.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ZUN::Archive::Contents contents;
    std::string error;
    if (!ZUN::Archive::Parse(data, size, contents, &error)) return 0;
    // What was read writes back to the same bytes.
    const std::vector<uint8_t> written = ZUN::Archive::Write(contents);
    if (written.size() != size || std::memcmp(written.data(), data, size) != 0) __builtin_trap();
    // Every clip it accepts plays forwards within its length, and so does each of its tracks.
    for (const ZUN::Archive::AnimationRecord& a : contents.animations) {
        if (!(a.start >= 0.0f && a.start <= a.end && a.end <= a.length && a.length <= ZUN::Archive::kMaxAnimationLength))
            __builtin_trap();
        for (const ZUN::Archive::TrackRecord& t : a.tracks)
            if (!std::isfinite(t.start) || !std::isfinite(t.end) || t.start > t.end) __builtin_trap();
    }
    // Every copy it accepts stands at a finite place, turned by a rotation of length 1 and
    // scaled within the bounds.
    size_t instanced = 0;
    for (const ZUN::Archive::ObjectRecord& o : contents.objects) {
        instanced += o.instances.empty() ? 0 : 1;
        for (const ZUN::Archive::InstanceRecord& n : o.instances) {
            const ZUN::GQuaternion& q = n.rotation;
            if (!std::isfinite(n.position.x) || !std::isfinite(n.position.y) || !std::isfinite(n.position.z) ||
                !(std::fabs(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w - 1.0f) <= 2e-3f) || !(n.scale > 0.0f) ||
                !(n.scale <= ZUN::Archive::kMaxInstanceScale) || o.instances.size() > ZUN::Archive::kMaxInstances)
                __builtin_trap();
        }
    }
    // The reader's bounds keep any world it accepts quick to build and safe to release; the
    // world holds every clip and animator read.
    ZUN::CWorld* world = ZUN::Archive::BuildWorld(contents, ZUN::Archive::kFileWorldClassId);
    if (world && contents.kind == ZUN::Archive::kKindWorld &&
        (world->GetAnimationManager().GetSize() != contents.animations.size() ||
         world->GetAnimatorManager().GetSize() != contents.animators.size()))
        __builtin_trap();
    // Each instanced object became a model drawing its copies, and no other object did.
    if (world && contents.kind == ZUN::Archive::kKindWorld) {
        size_t models = 0;
        for (size_t i = 0; i < world->GetObjectManager().GetSize(); ++i) {
            ZUN::CObject3d* object = world->GetObjectManager().GetAt(i);
            if (object->GetClassId() != ZUN::CInstancingLODModel3d::kClassInstancingLODModel) continue;
            ++models;
            const ZUN::CInstanceBuffer* drawn = static_cast<ZUN::CInstancingLODModel3d*>(object)->GetDrawnInstanceBuffer();
            if (!contents.objects[i].meshes.empty() && drawn->GetEntries().size() != contents.objects[i].instances.size())
                __builtin_trap();
        }
        if (models != instanced) __builtin_trap();
    }
    ZUN::ObjectRef::Release(world);
    return 0;
}
