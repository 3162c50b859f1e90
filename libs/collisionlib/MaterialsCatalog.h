// The collision materials of the game (track surfaces, car parts, roadside objects) and the
// named groups of them that sounds, dirt and race rules test a surface against. Each
// material owns one bit of a 64-bit mask, so "is this surface in that group" is one AND.
#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

#include "libs/genericlib/GrowableArray.h"
#include "libs/genericlib/ObjectId.h"
#include "libs/genericlib/Singleton.h"
#include "platform/engine/String.h"

namespace CollisionLib {

// Index 64 means "no slot": the masks are 64 bits wide.
constexpr int kNoMaterialIndex = 64;
constexpr size_t kMaxMaterials = 64;
constexpr size_t kMaxMaterialGroups = 64;

struct MaterialEntry {
    ZUN::CObjectId id;
    int32_t index = kNoMaterialIndex;
    uint64_t bit = 0;
};

struct MaterialGroup {
    ZUN::CObjectId id; // the empty name's id until named
    int32_t index = kNoMaterialIndex;
    uint64_t ownBit = 0;
    uint64_t members = 0;

    void AddMember(const MaterialEntry& material) { members |= material.bit; }
    bool Contains(const MaterialEntry& material) const { return (members & material.bit) != 0; }
};

// An XML element as the catalogue's readers see it: name, attributes and child elements
// (comments and text already dropped). The XML library hands its documents over in this
// form; tests build them directly.
struct MaterialsXmlElement {
    ZUN::TString name;
    std::vector<std::pair<ZUN::TString, ZUN::TString>> attributes;
    std::vector<MaterialsXmlElement> children;

    // The attribute's text, or null when the element has none of that name.
    const ZUN::TString* FindAttribute(std::string_view key) const;
};

class MaterialsCatalog : public ZUN::TSingleton<MaterialsCatalog> {
public:
    // Public so that tools and tests can fill a catalogue of their own; the game uses
    // GetInstance().
    MaterialsCatalog();
    ~MaterialsCatalog() override;

    // Appends a material; null when 64 are held already or the id is present.
    MaterialEntry* AddMaterial(const ZUN::CObjectId& id);
    // Appends an empty group; null when 64 are held already or the id is present.
    MaterialGroup* AddGroup(const ZUN::CObjectId& id);

    // Searched from the last entry backwards; null when absent.
    MaterialEntry* FindMaterial(const ZUN::CObjectId& id);
    const MaterialEntry* FindMaterial(const ZUN::CObjectId& id) const;
    MaterialGroup* FindGroup(const ZUN::CObjectId& id);
    const MaterialGroup* FindGroup(const ZUN::CObjectId& id) const;

    const ZUN::CGrowableArray<MaterialEntry>& GetMaterials() const { return m_oMaterials; }
    const ZUN::CGrowableArray<MaterialGroup>& GetGroups() const { return m_oGroups; }

    // Reads a materials file ("Data/Materials.xml"). True means failure (also for a file
    // that cannot be read). When materials are held already nothing is read.
    bool LoadMaterials(const char* path);
    // Reads a groups file ("Data/MaterialsGroups.xml", then the two sound groups files);
    // every call appends. True means failure.
    bool LoadGroups(const char* path);

    // The rules of both files, given the document's root element. True means failure;
    // what was added before the failing element stays.
    // Materials: when materials are held already, nothing is read and success reported.
    bool ParseMaterials(const MaterialsXmlElement& root);
    // Groups: every call appends.
    bool ParseGroups(const MaterialsXmlElement& root);

    // Why the last load or parse failed (empty after a success).
    const ZUN::TString& GetLastError() const { return m_sLastError; }

private:
    ZUN::CGrowableArray<MaterialEntry> m_oMaterials;
    ZUN::CGrowableArray<MaterialGroup> m_oGroups;
    ZUN::TString m_sLastError;
};

} // namespace CollisionLib
