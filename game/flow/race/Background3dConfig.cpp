/*
 * Keeps a short list of named entries, each with its own list of typed resource ids, and makes
 * them visible to reflection. The config owns its entries through bare pointers: AddEntry
 * allocates them and the destructor frees them. Lookups go through one linear search by name, so
 * an entry must be added before it can take resources. AddResource appends in call order, so
 * sorting has to come after the last addition.
 */
#include "game/flow/race/Background3dConfig.h"

#include <algorithm>

ZUN_METADATA_DEFINE(Background3dConfig::Background3dResource, "Background3dConfig::Background3dResource")
{
    c.Member("Resource", &Background3dResource::Resource);
    c.Member("Type", &Background3dResource::Type);
}

ZUN_METADATA_DEFINE(Background3dConfig::Background3d, "Background3dConfig::Background3d")
{
    c.Member("Name", &Background3d::Name).Identifier();
    c.Member("ResourcesList", &Background3d::ResourcesList);
}

ZUN_METADATA_DEFINE(Background3dConfig, "Background3dConfig")
{
    c.Member("ConfigList", &Background3dConfig::ConfigList);
}

Background3dConfig::Background3d::Background3d(size_t capacity) : capacity(capacity)
{
    ResourcesList.Reserve(capacity);
}

Background3dConfig::Background3dConfig()
{
    ConfigList.Reserve(kMaxEntries);
}

Background3dConfig::~Background3dConfig()
{
    // The list holds bare pointers, so the entries are freed here before it is emptied.
    for (Background3d* entry : ConfigList) MemDeleteObject(entry);
    ConfigList.Clear();
}

void Background3dConfig::AddEntry(const ZUN::CObjectId& name, size_t capacity)
{
    // An equal name is not refused: it takes a second place, and FindEntry returns the first
    // match.
    if (ConfigList.Count() >= kMaxEntries) return;
    Background3d* entry = MemNew<Background3d>(capacity);
    if (!entry) return;
    entry->Name = name;
    // An entry the list did not take has no other owner, so it is freed at once.
    if (!ConfigList.PushBack(entry)) MemDeleteObject(entry);
}

Background3dConfig::Background3d* Background3dConfig::FindEntry(const ZUN::CObjectId& name) const
{
    for (Background3d* e : ConfigList)
        if (e->Name.IsEqual(name)) return e;
    return nullptr;
}

const Background3dConfig::Background3d* Background3dConfig::Find(const ZUN::CObjectId& name) const
{
    return FindEntry(name);
}

void Background3dConfig::Clear(const ZUN::CObjectId& name)
{
    // The entry and its capacity stay, so it can be filled again.
    if (Background3d* e = FindEntry(name)) e->ResourcesList.Clear();
}

bool Background3dConfig::AddResource(const ZUN::CObjectId& name, const ZUN::CObjectId& type,
                                     const ZUN::CObjectId& resource)
{
    Background3d* e = FindEntry(name);
    // The limit is the entry's own: with a capacity of 5 the sixth resource is refused.
    if (!e || e->ResourcesList.Count() >= e->capacity) return false;
    return e->ResourcesList.PushBack(Background3dResource{resource, type}) != nullptr;
}

void Background3dConfig::SortResourcesByType()
{
    for (Background3d* e : ConfigList) {
        Background3dResource* first = e->ResourcesList.Data();
        // std::sort is not stable, so resources of equal type may change places.
        std::sort(first, first + e->ResourcesList.Count(),
                  [](const Background3dResource& a, const Background3dResource& b) { return a.Type.IsLess(b.Type); });
    }
}
