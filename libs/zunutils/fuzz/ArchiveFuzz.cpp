// Fuzz entry: any bytes as a ".bin" archive, parsed and, when accepted, written back to the
// same bytes, its animation clips (their bones' keys too) and instanced objects' copies checked
// and built into a world.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "platform/render/Animation.h"
#include "platform/render/Archive.h"
#include "platform/render/BoneKeys.h"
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
        for (const ZUN::Archive::TrackRecord& t : a.tracks) {
            if (!std::isfinite(t.start) || !std::isfinite(t.end) || t.start > t.end) __builtin_trap();
            // A keyed track moves a bone of the skeleton by keys in time order within the
            // track, each a rotation of length 1 and a shift within bounds.
            if (contents.version >= ZUN::Archive::kVersionBoneKeys && t.target >= contents.skeleton.size())
                __builtin_trap();
            if (t.keys.size() > ZUN::Archive::kMaxKeys) __builtin_trap();
            for (size_t k = 0; k < t.keys.size(); ++k) {
                const ZUN::Archive::KeyRecord& key = t.keys[k];
                const ZUN::GQuaternion& q = key.rotation;
                if (!(key.time >= t.start && key.time <= t.end) || (k > 0 && key.time < t.keys[k - 1].time) ||
                    !(std::fabs(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w - 1.0f) <= 2e-3f) ||
                    !(std::fabs(key.offset.x) <= ZUN::Archive::kMaxKeyOffset) ||
                    !(std::fabs(key.offset.y) <= ZUN::Archive::kMaxKeyOffset) ||
                    !(std::fabs(key.offset.z) <= ZUN::Archive::kMaxKeyOffset))
                    __builtin_trap();
            }
        }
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
    // Each built clip's keyed tracks pose their bone to a finite matrix at any time.
    if (world && contents.kind == ZUN::Archive::kKindWorld)
        for (size_t i = 0; i < world->GetAnimationManager().GetSize(); ++i) {
            const auto* clip = dynamic_cast<const ZUN::CAnimation*>(world->GetAnimationManager().GetAt(i));
            if (!clip) continue;
            for (size_t t = 0; t < clip->GetTrackCount(); ++t) {
                ZUN::GQuaternion q;
                ZUN::GVector3 o;
                for (float at : {-1.0f, clip->GetStartTime(), 0.5f * (clip->GetStartTime() + clip->GetEndTime()), 1e9f}) {
                    if (!ZUN::BoneKeys::Sample(clip->GetTrack(t).keys, at, q, o)) continue;
                    const ZUN::GMatrix m = ZUN::BoneKeys::Pose(ZUN::GMatrix::IDENTITY, q, o, 0.5f);
                    for (int r = 0; r < 4; ++r)
                        for (int c = 0; c < 4; ++c)
                            if (!std::isfinite(m.m[r][c])) __builtin_trap();
                }
            }
        }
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
