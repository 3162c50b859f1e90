// One car's tyre-mark trails: for each kind of mark its wheels lay on the track's materials
// (the car's furrow entries), one trail per wheel, registered with the race's skid hand-over.
// Each frame the segments the car's wheels laid become the live records the hand-over copies
// at the synchronisation point and writes on the render side.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "game3d/graphic_component/vehicle/FurrowDefinitions.h"
#include "libs/gamelib/graphics/SkidEntry.h"
#include "libs/gamelib/graphics/SkidTrail.h"

namespace ZUN {
class CWorld;
class ZUN_SyncSkidManager;
} // namespace ZUN

class VehicleSkidTrails {
public:
    // Segments in each trail's ring.
    static constexpr uint32_t kSegments = 512;

    VehicleSkidTrails() = default;
    // The wheels' entries leave the hand-over before the trails go.
    ~VehicleSkidTrails();
    VehicleSkidTrails(const VehicleSkidTrails&) = delete;
    VehicleSkidTrails& operator=(const VehicleSkidTrails&) = delete;

    // One trail per wheel (at most four) for each entry that lays a mark, added to the world
    // and registered with `skids` (null: kept, but nothing writes them). The trails made
    // before go first. Answers how many were made; a trail the engine refuses is left out.
    size_t Create(ZUN::CWorld* world, ZUN::ZUN_SyncSkidManager* skids, const std::vector<FurrowEntry>& entries,
                  int wheels);
    // The frame's marks: a wheel whose entry holds a new segment marks this frame (the segment
    // is taken: it is handed over once); a restarted mark empties its trail at the next
    // synchronisation point. Entries are matched by material id.
    void Feed(std::vector<FurrowEntry>& entries);
    // Every trail leaves the hand-over and is freed.
    void Clear();

    size_t GetTrailCount() const { return m_wheels.size(); }
    // The trail of an entry's material for a wheel, or null.
    const SkidTrail* FindTrail(uint64_t material, int wheel) const;
    const SkidEntry* FindEntry(uint64_t material, int wheel) const;

private:
    // Kept at a fixed address: the hand-over points at the entry and the entry at the record.
    struct Wheel {
        uint64_t material = 0;
        int wheel = 0;
        SkidTrail trail;
        SkidEntry entry;
        SkidSegment live;
        uint8_t active = 0;
    };
    const Wheel* Find(uint64_t material, int wheel) const;

    std::vector<std::unique_ptr<Wheel>> m_wheels;
    ZUN::ZUN_SyncSkidManager* m_pSkids = nullptr;
};
