// The tyre-mark records of "data\Furrows.xml" and the per-material entries made of them.
#include "game3d/graphic_component/vehicle/FurrowDefinitions.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "libs/genericlib/Memory.h"
#include "libs/genericlib/MetadataRegistration.h"
#include "libs/genericlib/ObjectId.h"
#include "libs/xmllib/XmlMetadataSerializer.h"

ZUN_METADATA_DEFINE(Furrow, "Furrow")
{
    c.Member("Key", &Furrow::Key);
    c.Member("Type", &Furrow::Type);
    c.Member("ReferenceObject", &Furrow::ReferenceObject);
    c.Member("DefaultTexture", &Furrow::DefaultTexture);
}

ZUN_METADATA_DEFINE(FurrowArray, "FurrowArray") { c.Member("Furrows", &FurrowArray::Furrows); }

// The array owns the records its pointers lead to, which is why copying it is deleted: two copies
// would free the same records twice.
FurrowArray::~FurrowArray()
{
    for (size_t i = 0; i < Furrows.Count(); ++i) MemDeleteObject(Furrows[i]);
    Furrows.Destroy();
}

void BuildFurrowEntries(const FurrowArray& records, const std::vector<uint64_t>& trackMaterials,
                        std::vector<FurrowEntry>* out)
{
    out->clear();
    // Each entry's id is the hash of some record's key, so there are never more entries than
    // records and the inserts below do not reallocate.
    out->reserve(records.Furrows.Count());
    for (uint64_t material : trackMaterials) {
        for (size_t i = 0; i < records.Furrows.Count(); ++i) {
            const Furrow* record = records.Furrows[i];
            // The key is matched by hash, since the track gives only ids. strnlen stops at the
            // array's end, so a key filling all 32 characters without a terminator is still read
            // within bounds.
            if (!record || ZUN::CObjectId::HashOf(std::string_view(record->Key, strnlen(record->Key, sizeof record->Key))) != material) continue;
            FurrowEntry entry;
            entry.id = material;
            entry.record = *record;
            const std::string_view type(record->Type, strnlen(record->Type, sizeof record->Type));
            entry.kind = type == "Skid"     ? FurrowEntry::Kind::kSkid
                         : type == "Furrow" ? FurrowEntry::Kind::kFurrow
                                            : FurrowEntry::Kind::kNone;
            // Inserting at the lower bound keeps the entries sorted whatever order the materials
            // come in: ids 30, 10, 20 end as 10, 20, 30. FindFurrowEntry's binary search depends
            // on this.
            auto at = std::lower_bound(out->begin(), out->end(), entry.id,
                                       [](const FurrowEntry& e, uint64_t id) { return e.id < id; });
            if (at != out->end() && at->id == entry.id) *at = entry;
            else out->insert(at, entry);
        }
    }
}

bool LoadFurrowEntries(const char* path, const std::vector<uint64_t>& trackMaterials, std::vector<FurrowEntry>* out,
                       std::string* reason)
{
    out->clear();
    XmlMetadataSerializer loader;
    auto* records = static_cast<FurrowArray*>(loader.LoadObject(path, FurrowArray::GetMetaClass()));
    if (!records) {
        if (reason) *reason = std::string(path) + ": the tyre marks cannot be read: " + loader.GetError();
        return false;
    }
    // Entries hold copies of their records, so the loaded array can be deleted right after.
    BuildFurrowEntries(*records, trackMaterials, out);
    MemDeleteObject(records);
    return true;
}

// The pointer leads into the vector and is good only until the vector is rebuilt or resized.
FurrowEntry* FindFurrowEntry(std::vector<FurrowEntry>& entries, uint64_t id)
{
    auto at = std::lower_bound(entries.begin(), entries.end(), id, [](const FurrowEntry& e, uint64_t v) { return e.id < v; });
    return at != entries.end() && at->id == id ? &*at : nullptr;
}
