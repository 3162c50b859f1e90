// Fuzz entry: any bytes as a ".bin" archive, parsed and, when accepted, written back to the
// same bytes, its animation clips (their keys) and animators (their targets and clips), and
// its instanced objects' copies checked and built into a world, whose animators then play
// their clips on their targets.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "platform/render/Animator.h"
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
        for (const ZUN::Archive::TrackRecord& t : a.tracks) {
            if (!std::isfinite(t.start) || !std::isfinite(t.end) || t.start > t.end) __builtin_trap();
            // Its keys come in rising time within the track, each at a finite place.
            float before = t.start;
            for (const ZUN::Archive::KeyRecord& k : t.keys) {
                const ZUN::GQuaternion& q = k.rotation;
                if (!(k.time >= before) || !(k.time <= t.end) || !std::isfinite(k.position.x) ||
                    !std::isfinite(k.position.y) || !std::isfinite(k.position.z) ||
                    !(std::fabs(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w - 1.0f) <= 4e-3f))
                    __builtin_trap();
                before = k.time;
            }
        }
    }
    // Each animator moves objects of the list, plays clips of the list, and every track of
    // its clips names one of its targets.
    if (!contents.animatorPlays.empty() && contents.animatorPlays.size() != contents.animators.size()) __builtin_trap();
    for (const ZUN::Archive::Contents::AnimatorPlay& p : contents.animatorPlays) {
        if (p.mode > 2) __builtin_trap();
        for (uint32_t t : p.targets)
            if (t >= contents.objects.size()) __builtin_trap();
        for (uint32_t clip : p.clips) {
            if (clip >= contents.animations.size()) __builtin_trap();
            for (const ZUN::Archive::TrackRecord& t : contents.animations[clip].tracks)
                if (t.target >= p.targets.size()) __builtin_trap();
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
    if (world && contents.kind == ZUN::Archive::kKindWorld &&
        (world->GetAnimationManager().GetSize() != contents.animations.size() ||
         world->GetAnimatorManager().GetSize() != contents.animators.size()))
        __builtin_trap();
    // Its animators played for a while leave every object they move at a finite place.
    if (world && contents.kind == ZUN::Archive::kKindWorld)
        for (size_t i = 0; i < world->GetAnimatorManager().GetSize(); ++i) {
            auto* animator = dynamic_cast<ZUN::CAnimator*>(world->GetAnimatorManager().GetAt(i));
            if (!animator) __builtin_trap();
            animator->Play(1);
            for (float step : {0.0f, 0.37f, 1000.0f}) animator->Update(step);
            for (int t = 0; t < animator->GetTargets(); ++t) {
                const ZUN::GMatrix& m = animator->GetTarget(t)->GetLocalMatrix();
                for (const auto& row : m.m)
                    for (float v : row)
                        if (!std::isfinite(v)) __builtin_trap();
            }
        }
    // Each instanced object became a model drawing its copies, and no other object did.
    if (world && contents.kind == ZUN::Archive::kKindWorld) {
        size_t models = 0;
        for (size_t i = 0; i < world->GetObjectManager().GetSize(); ++i) {
            ZUN::CObject3d* object = world->GetObjectManager().GetAt(i);
            if (object->GetClassId() != ZUN::CInstancingLODModel3d::kClassInstancingLODModel) continue;
            ++models;
            auto* model = static_cast<ZUN::CInstancingLODModel3d*>(object);
            const ZUN::CInstanceBuffer* drawn = model->GetDrawnInstanceBuffer();
            if (!contents.objects[i].meshes.empty() && drawn->GetEntries().size() != contents.objects[i].instances.size())
                __builtin_trap();
            // Its levels' reach: at most eight, each a finite distance beyond the one before,
            // a level for each (the meshes' levels as the properties group them).
            const std::vector<float>& reach = model->GetLevelDistances();
            float last = 0.0f;
            for (float d : reach) {
                if (!(d > last) || !(d <= 100000.0f)) __builtin_trap();
                last = d;
            }
            if (reach.size() > 8 || (!reach.empty() && reach.size() != model->GetLODCount())) __builtin_trap();
        }
        if (models != instanced) __builtin_trap();
    }
    ZUN::ObjectRef::Release(world);
    return 0;
}
