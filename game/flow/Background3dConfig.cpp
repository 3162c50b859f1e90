/*
 * Keeps up to two named resource lists, each with its own limit, which the other methods reach by
 * comparing names from the front of the list.
 */
#include "game/flow/Background3dConfig.h"

void Background3dConfig::AddEntry(const ZUN::CObjectId& name, size_t capacity)
{
    if (ConfigList.size() >= kMaxEntries) return;
    Background3d entry;
    entry.capacity = capacity;
    entry.ResourcesList.reserve(capacity);
    entry.Name = name;
    // This can move the stored entries, so a pointer from Find must not be kept across a later
    // AddEntry.
    ConfigList.push_back(std::move(entry));
}

Background3dConfig::Background3d* Background3dConfig::FindEntry(const ZUN::CObjectId& name)
{
    for (Background3d& e : ConfigList)
        if (e.Name.IsEqual(name)) return &e;
    return nullptr;
}

const Background3dConfig::Background3d* Background3dConfig::Find(const ZUN::CObjectId& name) const
{
    for (const Background3d& e : ConfigList)
        if (e.Name.IsEqual(name)) return &e;
    return nullptr;
}

void Background3dConfig::Clear(const ZUN::CObjectId& name)
{
    if (Background3d* e = FindEntry(name)) e->ResourcesList.clear();
}

bool Background3dConfig::AddResource(const ZUN::CObjectId& name, const ZUN::CObjectId& type,
                                     const ZUN::CObjectId& resource)
{
    Background3d* e = FindEntry(name);
    // The limit is the entry's own field, not the vector's capacity: with 5, a sixth resource is
    // refused.
    if (!e || e->ResourcesList.size() >= e->capacity) return false;
    // The struct holds Resource before Type, the reverse of the parameter order.
    e->ResourcesList.push_back({resource, type});
    return true;
}
