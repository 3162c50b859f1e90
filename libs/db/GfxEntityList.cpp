/*
 * Keeps graphic entries and default asset names, and fills the entries from description files.
 * Entries sit in file order and are searched one by one, while the defaults stay sorted by hash so
 * that they can be searched by halves. LoadEntitiesOfKind parses a whole file first, then passes
 * its entities through Add and SetProperty.
 */
#include "libs/db/GfxEntityList.h"

#include <algorithm>
#include <new>

#include "game3d/graphic_component/dressing/GenericGfxZun.h"

const ZUN::TString* GfxEntityList::Entity::FindProperty(const ZUN::CObjectId& key) const
{
    for (const auto& p : properties)
        if (p.first == key) return &p.second;
    return nullptr;
}

void GfxEntityList::Entity::SetProperty(const ZUN::CObjectId& key, const char* value)
{
    for (auto& p : properties) {
        if (p.first == key) {
            // A null value is stored as empty text, so a null from FindProperty still means that
            // the property is absent.
            p.second = value ? value : "";
            return;
        }
    }
    properties.emplace_back(key, value ? value : "");
}

const GfxEntityList::Entity* GfxEntityList::Find(const ZUN::CObjectId& id) const
{
    for (const Entity& e : m_entities)
        if (e.id == id) return &e;
    return nullptr;
}

GfxEntityList::Entity& GfxEntityList::Add(const ZUN::CObjectId& id, const char* name)
{
    for (Entity& e : m_entities) {
        if (e.id == id) {
            // Only the name changes; the entry keeps its properties, and later SetProperty calls
            // overwrite them key by key.
            e.name = name ? name : "";
            return e;
        }
    }
    m_entities.push_back(Entity{id, name ? name : "", {}});
    // The reference holds only until the next Add or Clear, since a growing vector moves its
    // entries.
    return m_entities.back();
}

namespace {
// The defaults are ordered by the key's hash, high word first, both unsigned.
bool DefaultKeyBefore(const std::pair<ZUN::CObjectId, ZUN::TString>& entry, const ZUN::CObjectId& key)
{
    // Insertion and lookup must both use this order, or the binary search misses listed keys.
    return entry.first.Get64() < key.Get64();
}
} // namespace

void GfxEntityList::SetDefaultAsset(const ZUN::CObjectId& assetKey, const char* name)
{
    // Finds the key's entry or, failing that, the place where inserting it keeps the order.
    auto at = std::lower_bound(m_defaults.begin(), m_defaults.end(), assetKey, DefaultKeyBefore);
    if (at != m_defaults.end() && at->first == assetKey)
        at->second = name ? name : "";
    else
        m_defaults.emplace(at, assetKey, name ? name : "");
}

const ZUN::TString& GfxEntityList::GetDefaultName(const ZUN::CObjectId& assetKey) const
{
    // Static, so that the returned reference outlives the call.
    static const ZUN::TString kNone;
    auto at = std::lower_bound(m_defaults.begin(), m_defaults.end(), assetKey, DefaultKeyBefore);
    if (at != m_defaults.end() && at->first == assetKey) return at->second;
    // With hashes 5 and 9 listed, asking for 7 lands on 9, does not match and answers the name of
    // 5.
    return m_defaults.empty() ? kNone : m_defaults.front().second;
}

void GfxEntityList::Clear()
{
    m_entities.clear();
    m_defaults.clear();
}

bool GfxEntityList::LoadEntitiesOfKind(const char* path, const char* kind, std::string* why)
{
    GenericGfxZun reader;
    reader.RegisterEntityKind(ZUN::CObjectId(kind), [] {
        return static_cast<GfxZunXml::EntityNode*>(new (std::nothrow) GenericGfxZun::GenericEntity);
    });
    ZUN::TString error;
    // The list is not touched until the whole file has been read, so a failure leaves it as it
    // was.
    if (!reader.Load(path, &error)) {
        if (why) *why = error.empty() ? std::string(path ? path : "") + ": not read" : std::string(error);
        return false;
    }
    reader.ForEachEntity([this](GfxZunXml::EntityNode& node) {
        auto* entity = dynamic_cast<GenericGfxZun::GenericEntity*>(&node);
        if (!entity) return;
        // The reference is used up before the next entity calls Add, which could invalidate it.
        Entity& entry = Add(entity->GetId(), entity->GetIdText().c_str());
        for (const auto& [key, value] : entity->GetValues()) entry.SetProperty(key, value.c_str());
    });
    return true;
}
