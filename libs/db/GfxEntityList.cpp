#include "libs/db/GfxEntityList.h"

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
            e.name = name ? name : "";
            return e;
        }
    }
    m_entities.push_back(Entity{id, name ? name : "", {}});
    return m_entities.back();
}

void GfxEntityList::SetDefaultAsset(const ZUN::CObjectId& assetKey, const char* name)
{
    for (auto& d : m_defaults) {
        if (d.first == assetKey) {
            d.second = name ? name : "";
            return;
        }
    }
    m_defaults.emplace_back(assetKey, name ? name : "");
}

const ZUN::TString& GfxEntityList::GetDefaultName(const ZUN::CObjectId& assetKey) const
{
    static const ZUN::TString kNone;
    for (const auto& d : m_defaults)
        if (d.first == assetKey) return d.second;
    return m_defaults.empty() ? kNone : m_defaults.front().second;
}

void GfxEntityList::Clear()
{
    m_entities.clear();
    m_defaults.clear();
}
