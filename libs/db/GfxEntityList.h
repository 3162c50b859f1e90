// What the graphic descriptions of drivers, teams, tyres and cars say, as the resource
// requests read it: entries found by id with their name and named properties, and the
// default assets that stand in for a participant whose own entry is missing.
#pragma once
#include <string>
#include <utility>
#include <vector>

#include "libs/genericlib/ObjectId.h"
#include "platform/engine/String.h"

class GfxEntityList {
public:
    struct Entity {
        ZUN::CObjectId id;
        ZUN::TString name;
        std::vector<std::pair<ZUN::CObjectId, ZUN::TString>> properties;

        // The property's text, null when the entry does not have it.
        const ZUN::TString* FindProperty(const ZUN::CObjectId& key) const;
        void SetProperty(const ZUN::CObjectId& key, const char* value);
    };

    GfxEntityList() = default;
    GfxEntityList(const GfxEntityList&) = delete;
    GfxEntityList& operator=(const GfxEntityList&) = delete;
    virtual ~GfxEntityList() = default;

    // Null for an id the descriptions do not list.
    const Entity* Find(const ZUN::CObjectId& id) const;
    // Adds the entry (or replaces the one of that id) and answers it.
    Entity& Add(const ZUN::CObjectId& id, const char* name);
    size_t GetCount() const { return m_entities.size(); }

    // The "DefaultAssets" node: the name that stands in for each default-asset key.
    void SetDefaultAsset(const ZUN::CObjectId& assetKey, const char* name);
    // The default name of the key; for a key not listed, the name of the listed key of the
    // lowest hash (high word first), whatever the order the files listed them in; empty
    // when the node is empty.
    const ZUN::TString& GetDefaultName(const ZUN::CObjectId& assetKey) const;

    void Clear();

protected:
    // Reads a description file whose entities of the one kind (the element name) become
    // entries: the entity's "key" its id, its "id" its name, its child values its
    // properties; entries of the same id are replaced, elements of other kinds ignored.
    // False, with the file and the reason in `why`, when the file cannot be read: nothing
    // changes.
    bool LoadEntitiesOfKind(const char* path, const char* kind, std::string* why);

private:
    std::vector<Entity> m_entities;
    std::vector<std::pair<ZUN::CObjectId, ZUN::TString>> m_defaults;
};
