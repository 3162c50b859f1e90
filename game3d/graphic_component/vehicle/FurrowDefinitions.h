// Which track materials take which tyre mark: the records of "data\Furrows.xml" ("Skid" on
// hard surfaces while a wheel slips, "Furrow" in soft ground) and the per-material entries
// the player's car writes its mark segments into.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "libs/genericlib/GrowableArray.h"
#include "libs/genericlib/Metadata.h"
#include "platform/engine/Math.h"
#include "platform/engine/String.h"

struct Furrow {
    char Key[32] = {};             // the collision material's name
    char Type[32] = {};            // "Skid" or "Furrow"
    char ReferenceObject[32] = {}; // may be empty
    char DefaultTexture[260] = {};
    ZUN_METADATA_DECLARE(Furrow);
};

struct FurrowArray {
    ZUN::CGrowableArray<Furrow*> Furrows;
    FurrowArray() = default;
    FurrowArray(const FurrowArray&) = delete;
    FurrowArray& operator=(const FurrowArray&) = delete;
    ~FurrowArray();
    ZUN_METADATA_DECLARE(FurrowArray);
};

// The next quad of one wheel's mark strip, as the mark mesh reads it.
struct MarkSegment {
    ZUN::GVector3 positions[4]; // previous left, previous right, new left, new right
    ZUN::GVector2 uvs[4];
    uint32_t colours[4] = {};   // ARGB
    bool updated = false;       // a new segment this frame
};

// What a wheel's mark mesh is told besides its segments.
struct MarkMeshState {
    bool restart = false;
    bool end = false;
    uint32_t segments = 0; // quads written since the last restart
};

struct FurrowEntry {
    static constexpr int kWheels = 4;
    enum class Kind { kSkid, kFurrow, kNone };

    uint64_t id = 0;
    Furrow record;
    Kind kind = Kind::kNone;
    MarkMeshState meshes[kWheels];
    MarkSegment segments[kWheels];
};

// The entries for the track's materials (by material id), sorted by id; a later record
// for the same material replaces the earlier. False with why in `reason` when the file
// does not load (no entries then).
bool LoadFurrowEntries(const char* path, const std::vector<uint64_t>& trackMaterials, std::vector<FurrowEntry>* out,
                       std::string* reason);
void BuildFurrowEntries(const FurrowArray& records, const std::vector<uint64_t>& trackMaterials,
                        std::vector<FurrowEntry>* out);
// The entry with exactly that id, or null (binary search).
FurrowEntry* FindFurrowEntry(std::vector<FurrowEntry>& entries, uint64_t id);
