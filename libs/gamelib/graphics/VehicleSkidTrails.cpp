// One car's tyre-mark trails and the hand-over of its wheels' segments.
#include "libs/gamelib/graphics/VehicleSkidTrails.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "libs/gamelib/graphics/SyncSkidManager.h"
#include "libs/genericlib/ObjectId.h"

namespace {

// "Textures\Marks\Skid.dds" names the texture "Skid": no folder, no extension.
std::string TextureStem(const char* path, size_t size)
{
    // The length is bounded by the array's size, so a name that fills its array with no
    // terminating zero is not read past its end.
    std::string_view name(path, strnlen(path, size));
    // The folder goes before the extension is looked for, so a dot in a folder name does not cut
    // the result: "Marks.old\Skid" gives "Skid". An empty path stays empty.
    const size_t slash = name.find_last_of("\\/");
    if (slash != std::string_view::npos) name.remove_prefix(slash + 1);
    const size_t dot = name.find_last_of('.');
    if (dot != std::string_view::npos) name = name.substr(0, dot);
    return std::string(name);
}

} // namespace

VehicleSkidTrails::~VehicleSkidTrails() { Clear(); }

void VehicleSkidTrails::Clear()
{
    // The hand-over holds plain pointers to entries inside the Wheel objects, so they are removed
    // before the clear below frees them. The manager given to Create must therefore still be alive
    // here, and so when this object is destroyed.
    if (m_pSkids)
        for (const auto& w : m_wheels) m_pSkids->RemoveEntry(&w->entry);
    m_wheels.clear();
    m_pSkids = nullptr;
}

size_t VehicleSkidTrails::Create(ZUN::CWorld* world, ZUN::ZUN_SyncSkidManager* skids,
                                 const std::vector<FurrowEntry>& entries, int wheels)
{
    Clear();
    m_pSkids = skids;
    // The count bounds the index Feed uses into a furrow entry's meshes and segments. A negative
    // count becomes 0 and makes no trails.
    wheels = std::clamp(wheels, 0, FurrowEntry::kWheels);
    for (const FurrowEntry& furrow : entries) {
        if (furrow.kind == FurrowEntry::Kind::kNone) continue;
        SkidTrailConfig config;
        config.segmentCapacity = kSegments;
        config.textureName = TextureStem(furrow.record.DefaultTexture, sizeof furrow.record.DefaultTexture);
        config.materialId = ZUN::CObjectId::HashOf(
            std::string_view(furrow.record.ReferenceObject, strnlen(furrow.record.ReferenceObject,
                                                                    sizeof furrow.record.ReferenceObject)));
        config.furrow = furrow.kind == FurrowEntry::Kind::kFurrow;
        for (int i = 0; i < wheels; ++i) {
            auto wheel = std::make_unique<Wheel>();
            // A refused wheel is dropped before it is registered, so a position in m_wheels need
            // not match a wheel number; the number is stored for that reason.
            if (!wheel->trail.Create(world, config)) continue;
            wheel->material = furrow.id;
            wheel->wheel = i;
            wheel->entry.trail = &wheel->trail;
            // Both pointers lead into the heap-allocated Wheel, so they stay good when m_wheels
            // grows.
            wheel->entry.Watch(&wheel->active, &wheel->live);
            if (m_pSkids) m_pSkids->AddEntry(&wheel->entry);
            m_wheels.push_back(std::move(wheel));
        }
    }
    return m_wheels.size();
}

void VehicleSkidTrails::Feed(std::vector<FurrowEntry>& entries)
{
    for (const auto& w : m_wheels) {
        // Cleared first, so a wheel whose material has no entry, or whose segment is not new, does
        // not mark. A second Feed before the synchronisation point would therefore drop the mark
        // of the first.
        w->active = 0;
        FurrowEntry* furrow = FindFurrowEntry(entries, w->material);
        if (!furrow) continue;
        MarkMeshState& mesh = furrow->meshes[w->wheel];
        // Handled before the segment test, so a restart gets through on a frame without a new
        // segment. When both come together, SyncPoint empties the trail first and the copied
        // segment becomes the start of the new one.
        if (mesh.restart) {
            w->entry.resetRequest = 1;
            mesh.restart = false;
        }
        MarkSegment& segment = furrow->segments[w->wheel];
        if (!segment.updated) continue;
        for (int k = 0; k < 4; ++k) {
            w->live.points[k] = segment.positions[k];
            w->live.uv[k][0] = segment.uvs[k].x;
            w->live.uv[k][1] = segment.uvs[k].y;
            // The colour's four bytes as the vehicle graphics stores the 32-bit value.
            std::memcpy(w->live.colours[k], &segment.colours[k], sizeof w->live.colours[k]);
        }
        segment.updated = false;
        w->active = 1;
    }
}

// A linear search in creation order, so the first trail wins if two entries share a material id.
const VehicleSkidTrails::Wheel* VehicleSkidTrails::Find(uint64_t material, int wheel) const
{
    for (const auto& w : m_wheels)
        if (w->material == material && w->wheel == wheel) return w.get();
    return nullptr;
}

// The pointer is good until the next Clear or Create, which free the trails.
const SkidTrail* VehicleSkidTrails::FindTrail(uint64_t material, int wheel) const
{
    const Wheel* w = Find(material, wheel);
    return w ? &w->trail : nullptr;
}

const SkidEntry* VehicleSkidTrails::FindEntry(uint64_t material, int wheel) const
{
    const Wheel* w = Find(material, wheel);
    return w ? &w->entry : nullptr;
}
