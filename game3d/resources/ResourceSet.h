// A named resource set: the resources one game situation keeps, each type path with how
// many instances it allows, and the sets it depends on.
#pragma once
#include <cstdint>
#include <set>
#include <utility>
#include <vector>

#include "game3d/resources/ResourceMetadata.h"
#include "game3d/resources/ResourceTextParsers.h"
#include "libs/genericlib/ObjectId.h"

namespace ResourceManagement {

using TypePath = std::vector<ZUN::CObjectId>;

struct ResourceInSet {
    ResourceInSet() = default;
    explicit ResourceInSet(const ResourceInSetMetadata& metadata);

    TypePath path;
    uint32_t minimum = 1;
    uint32_t maximum = 1; // kUnbounded: no limit
    ZUN::CObjectId removeBehaviour;
};

// Shorter paths first, then element by element (high word first), then the smaller
// maximum, then the smaller minimum.
struct ResourceInSetOrder {
    bool operator()(const ResourceInSet& a, const ResourceInSet& b) const;
};

class ResourceSet {
public:
    using Entries = std::set<ResourceInSet, ResourceInSetOrder>;

    ResourceSet() = default;
    // Nested sets are not read here: the set manager builds them as sets of their own.
    explicit ResourceSet(const ResourceSetMetadata& metadata);

    // Merges with an entry of the same path: the larger minimum and the larger maximum
    // (a maximum of 0 then becomes the minimum).
    void AddEntry(const ResourceInSet& entry);
    void MergeFrom(const ResourceSet& other);

    const ResourceInSet* FindExact(const TypePath& path) const;
    const ResourceInSet* FindLongestPrefix(const TypePath& path) const;
    const ResourceInSet* FindByType(const ZUN::CObjectId& typeId) const;
    // Counts multiplied along the path, from the longest known prefix outwards.
    std::pair<uint32_t, uint32_t> GetMultiplicity(const TypePath& path) const;

    const ZUN::CObjectId& GetId() const { return m_id; }
    void SetId(const ZUN::CObjectId& id) { m_id = id; }
    const Entries& GetEntries() const { return m_entries; }
    size_t GetDependencyCount() const { return m_dependencies.size(); }
    const ZUN::CObjectId& GetDependency(size_t index) const { return m_dependencies[index]; }

private:
    ZUN::CObjectId m_id;
    Entries m_entries;
    std::vector<ZUN::CObjectId> m_dependencies;
};

} // namespace ResourceManagement
