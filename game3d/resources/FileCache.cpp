// The file cache's records, slots and collection index (the manager's own operations are
// in ResourcesManager.cpp).
#include "game3d/resources/ResourcesManager.h"

#include <algorithm>

using ZUN::CWorld;
using ZUN::Object;
using ZUN::ObjectRef;

namespace {

// Shared source of record serials. Both constructors that start a new record take the next number,
// so even the empty record that Free assigns to reset a slot uses one up.
int32_t s_nextSerial = 0;

// One object list of a world seen through its kind index.
template <typename Fn>
auto WithManager(CWorld* world, int kind, Fn&& fn)
{
    // The return type is deduced, so fn has to yield one and the same type for each manager, which
    // is why KindAt spells out Object* as its result. A value matching no listed case goes to the
    // animator list, so the kind has to be in range before it gets here.
    switch (kind) {
    case ResourcesManager::kObjects: return fn(world->GetObjectManager());
    case ResourcesManager::kAlphaObjects: return fn(world->GetAlphaObjectManager());
    case ResourcesManager::kTextures: return fn(world->GetTextureManager());
    case ResourcesManager::kMeshes: return fn(world->GetMeshManager());
    case ResourcesManager::kMaterials: return fn(world->GetMaterialManager());
    case ResourcesManager::kAnimations: return fn(world->GetAnimationManager());
    default: return fn(world->GetAnimatorManager());
    }
}

size_t KindSize(CWorld* world, int kind)
{
    return WithManager(world, kind, [](auto& m) { return m.GetSize(); });
}

Object* KindAt(CWorld* world, int kind, size_t i)
{
    return WithManager(world, kind, [i](auto& m) -> Object* { return m.GetAt(i); });
}

bool AddObjectByKind(CWorld* world, Object* object, int kind)
{
    // The object comes from the same kind of list of another file world.
    return WithManager(world, kind, [object](auto& m) {
        using T = std::remove_pointer_t<decltype(m.GetAt(0))>;
        return m.Add(static_cast<T*>(object));
    });
}

uint64_t NameIdOf(Object* object)
{
    auto* named = dynamic_cast<ZUN::CRenderObject*>(object);
    return named ? named->GetNameId() : 0;
}

// Removes the objects only this list holds, again while removals free more.
size_t PurgeUnreferenced(CWorld* world, int kind)
{
    size_t total = 0;
    for (;;) {
        const size_t removed = WithManager(world, kind, [](auto& m) {
            return m.RemoveIf([](Object* o) { return o->GetRefCount() == 1; });
        });
        if (removed == 0) return total;
        total += removed;
    }
}

// Purge and merge order: objects before the meshes, materials and textures they use.
constexpr int kPurgeOrder[ResourcesManager::kKindCount] = {
    ResourcesManager::kObjects,   ResourcesManager::kAlphaObjects, ResourcesManager::kMeshes,
    ResourcesManager::kMaterials, ResourcesManager::kTextures,     ResourcesManager::kAnimations,
    ResourcesManager::kAnimators,
};

} // namespace

// Without the range check a bad kind would reach the animator list through the default case. The
// cast inside is unchecked, so the object must really be of the given kind.
bool RemoveObjectByKind(CWorld* world, Object* object, int kind)
{
    if (!world || kind < 0 || kind >= ResourcesManager::kKindCount) return false;
    return WithManager(world, kind, [object](auto& m) {
        using T = std::remove_pointer_t<decltype(m.GetAt(0))>;
        return m.Remove(static_cast<T*>(object));
    });
}

ResourcesManager::CachedFile::CachedFile() : m_serial(s_nextSerial++) {}

ResourcesManager::CachedFile::CachedFile(CWorld* world) : m_serial(s_nextSerial++), m_pWorld(world)
{
    ObjectRef::AddRef(m_pWorld);
}

// A copy stands for the same file: it keeps the serial instead of drawing a new one, and takes its
// own count on the shared world.
ResourcesManager::CachedFile::CachedFile(const CachedFile& other)
    : m_serial(other.m_serial), m_pathId(other.m_pathId), m_pWorld(other.m_pWorld)
{
    ObjectRef::AddRef(m_pWorld);
}

// The new world is counted before the old one is let go, so when both records share a world its
// count goes 2, 3, 2 and does not dip in between.
ResourcesManager::CachedFile& ResourcesManager::CachedFile::Assign(const CachedFile& other)
{
    if (this == &other) return *this;
    ObjectRef::AddRef(other.m_pWorld);
    ReleaseWorld();
    m_serial = other.m_serial;
    m_pathId = other.m_pathId;
    m_pWorld = other.m_pWorld;
    return *this;
}

// The member is cleared before the count is given back, so the record no longer points at the
// world if that release destroys it.
int32_t ResourcesManager::CachedFile::ReleaseWorld()
{
    if (!m_pWorld) return 0;
    CWorld* world = m_pWorld;
    m_pWorld = nullptr;
    return ObjectRef::Release(world);
}

// A count of 1 means this record is the world's sole holder. If something outside still uses one
// of its objects, the world stays and the result is false, but the objects purged on the way are
// already gone.
bool ResourcesManager::CachedFile::TryUnload()
{
    if (!m_pWorld) return true;
    if (m_pWorld->GetRefCount() == 1 && PurgeWorld()) {
        ReleaseWorld();
        return true;
    }
    return false;
}

bool ResourcesManager::CachedFile::PurgeWorld()
{
    if (!m_pWorld) return true;
    // If an object holds a mesh, the mesh has count 2; it drops to 1 when the object goes and is
    // removed later in the same sweep. Sweeps repeat until a full round over the kinds removes
    // nothing, since a late list may free something in an earlier one.
    for (;;) {
        size_t removed = 0;
        for (int kind : kPurgeOrder) removed += PurgeUnreferenced(m_pWorld, kind);
        if (removed == 0) break;
    }
    return IsEmpty();
}

bool ResourcesManager::CachedFile::IsEmpty() const
{
    if (!m_pWorld) return true;
    for (int kind = 0; kind < kKindCount; ++kind)
        if (KindSize(m_pWorld, kind) != 0) return false;
    return true;
}

// Adds the objects whose name id this world lacks and returns how many went in. On equal names the
// object already here wins. The other world's lists are not changed.
uint32_t ResourcesManager::CachedFile::MergeWorld(CWorld* other)
{
    if (!m_pWorld || !other || other == m_pWorld) return 0;
    uint32_t added = 0;
    for (int kind : kPurgeOrder) {
        // Read before anything is added: a list that starts empty takes the source objects without
        // comparing names. Otherwise the inner loop reads the size anew for each object, so
        // objects added a moment ago are compared as well.
        const bool wasEmpty = KindSize(m_pWorld, kind) == 0;
        for (size_t i = 0, n = KindSize(other, kind); i < n; ++i) {
            Object* o = KindAt(other, kind, i);
            bool present = false;
            if (!wasEmpty) {
                const uint64_t name = NameIdOf(o);
                for (size_t j = 0, m = KindSize(m_pWorld, kind); j < m && !present; ++j)
                    present = NameIdOf(KindAt(m_pWorld, kind, j)) == name;
            }
            if (!present && AddObjectByKind(m_pWorld, o, kind)) ++added;
        }
    }
    return added;
}

// The buckets start with no free list, so Allocate passes over them until CreateSlots has filled
// one.
bool ResourcesManager::HandleTable::Initialize(size_t bucketCount, float factor)
{
    m_factor = factor;
    m_buckets.resize(bucketCount);
    for (Bucket& b : m_buckets) b.freeList = nullptr;
    return true;
}

// Marks the bucket's slots as free, even ones a caller still points to. A changed count also
// replaces the array, which leaves earlier Slot pointers dangling.
void ResourcesManager::HandleTable::CreateSlots(size_t bucket, size_t count)
{
    if (bucket >= m_buckets.size()) return;
    Bucket& b = m_buckets[bucket];
    if (b.slotCount != count) {
        b.slots.reset(count ? new Slot[count] : nullptr);
        b.slotCount = count;
    }
    b.used.clear();
    b.used.reserve(count);
    // With count 3 the chain runs 0, 1, 2, null, so a fresh bucket hands its slots out in index
    // order.
    for (size_t i = 0; i < count; ++i) {
        Slot& s = b.slots[i];
        s.inUse = false;
        s.generation = 0xFFFFFFFFu;
        s.nextFree = i + 1 < count ? &b.slots[i + 1] : nullptr;
    }
    b.freeList = count ? &b.slots[0] : nullptr;
}

// The first bucket with a free slot serves the request, so later buckets fill only when the
// earlier ones are full. When none has room, the result is null and the bucket index equals the
// bucket count.
ResourcesManager::HandleTable::Slot* ResourcesManager::HandleTable::Allocate(size_t* bucketIndex)
{
    for (size_t i = 0; i < m_buckets.size(); ++i) {
        Bucket& b = m_buckets[i];
        if (b.used.size() >= b.slotCount || !b.freeList) continue;
        Slot* s = b.freeList;
        b.freeList = s->nextFree;
        s->inUse = true;
        s->bucketIndex = int32_t(i);
        s->slotIndex = int32_t(s - b.slots.get());
        s->generation = m_generation;
        s->nextFree = nullptr;
        b.used.push_back(s);
        if (bucketIndex) *bucketIndex = i;
        return s;
    }
    if (bucketIndex) *bucketIndex = m_buckets.size();
    return nullptr;
}

// Refuses a null slot, one already free and one stamped with another generation; the caller's
// pointer is set to null only on success.
bool ResourcesManager::HandleTable::Free(Slot*& slot)
{
    if (!slot || !slot->inUse || slot->generation != m_generation) return false;
    if (slot->bucketIndex < 0 || size_t(slot->bucketIndex) >= m_buckets.size()) return false;
    Bucket& b = m_buckets[size_t(slot->bucketIndex)];
    slot->inUse = false;
    slot->record = CachedFile();
    slot->cleared = 0;
    // The slot goes to the head of the list, so it is the next one this bucket hands out.
    slot->nextFree = b.freeList;
    b.freeList = slot;
    auto it = std::find(b.used.begin(), b.used.end(), slot);
    if (it != b.used.end()) b.used.erase(it);
    slot = nullptr;
    return true;
}

// Sets how many maps the other methods walk, so it has to run before worlds are added.
void ResourcesManager::ObjectIndex::Prepare()
{
    if (m_bInitialised) return;
    m_mapCount = kKindCount;
    m_bInitialised = true;
}

void ResourcesManager::ObjectIndex::Clear()
{
    for (int k = 0; k < m_mapCount; ++k) m_maps[k].clear();
}

size_t ResourcesManager::ObjectIndex::GetEntryCount() const
{
    size_t n = 0;
    for (int k = 0; k < m_mapCount; ++k) n += m_maps[k].size();
    return n;
}

void ResourcesManager::ObjectIndex::AddReleasedWorld(CWorld* world)
{
    if (!world) return;
    for (int k = 0; k < m_mapCount; ++k) {
        for (size_t i = 0, n = KindSize(world, k); i < n; ++i) {
            // Makes the entry if the object is new to the index. A world is listed once per
            // object, because PurgeReleased compares the length of this list with the reference
            // count.
            std::vector<CWorld*>& released = m_maps[k][KindAt(world, k, i)].released;
            if (std::find(released.begin(), released.end(), world) == released.end()) released.push_back(world);
        }
    }
}

void ResourcesManager::ObjectIndex::AddLiveWorld(CWorld* world)
{
    if (!world) return;
    for (int k = 0; k < m_mapCount; ++k) {
        if (m_maps[k].empty()) continue;
        for (size_t i = 0, n = KindSize(world, k); i < n; ++i) {
            // Looks up without creating entries: released worlds have to be added first, or their
            // objects' live holders go unrecorded.
            auto it = m_maps[k].find(KindAt(world, k, i));
            if (it != m_maps[k].end()) it->second.live.push_back(world);
        }
    }
}

uint32_t ResourcesManager::ObjectIndex::PurgeReleased()
{
    uint32_t removed = 0;
    for (int k = 0; k < m_mapCount; ++k) {
        for (auto it = m_maps[k].begin(); it != m_maps[k].end();) {
            Object* object = it->first;
            Holders& h = it->second;
            // An object with count 2 and two released worlds has no other holder and can go. With
            // count 3 and no live world, something else holds it, so it stays. A live world on
            // record lets it leave the released ones regardless of the count.
            if (size_t(object->GetRefCount()) != h.released.size() && h.live.empty()) {
                ++it;
                continue;
            }
            bool all = true;
            // The object may go with its last holder: keep it alive while taking it out.
            ObjectRef::AddRef(object);
            while (!h.released.empty()) {
                CWorld* w = h.released.front();
                h.released.erase(h.released.begin());
                if (!RemoveObjectByKind(w, object, k)) all = false;
            }
            // This may destroy the object; from here on its address serves only as the map key.
            ObjectRef::Release(object);
            if (all) {
                it = m_maps[k].erase(it);
                ++removed;
            } else {
                ++it;
            }
        }
    }
    return removed;
}
