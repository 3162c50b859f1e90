// The world-level shader parameters: one entry per (group of objects, semantic), each
// pushing one value of the environment into the materials of the world's objects. The world
// adds its entries when it initialises, offers every object it takes over, gives new values
// when its environment changes, pushes the pending ones at each synchronisation, and puts
// the materials back as they were when it is switched off.
#pragma once
#include <cstddef>

#include "libs/genericlib/GrowableArray.h"
#include "libs/genericlib/Memory.h"
#include "libs/renderlib/settings/MaterialSettingEntry.h"
#include "libs/renderlib/settings/MaterialSetter.h"

namespace RenderLib {

struct sWorldXmlConfigXML;

class MaterialSettings {
public:
    using Kind = MaterialSettingEntry::Kind;
    using ObjectFilter = MaterialSettingEntry::ObjectFilter;

    MaterialSettings() = default;
    MaterialSettings(const MaterialSettings&) = delete;
    MaterialSettings& operator=(const MaterialSettings&) = delete;

    // The first entry of the group and semantic; null when there is none.
    MaterialSettingEntry* Find(Kind kind, ZUN::Graphics::ParamSemantic semantic);
    const MaterialSettingEntry* Find(Kind kind, ZUN::Graphics::ParamSemantic semantic) const;

    // Adds an entry with a new setter of the type at its default value; an entry already
    // there for the group and semantic is kept as it is.
    template <typename Setter>
    void AddSetter(Kind kind, ZUN::Graphics::ParamSemantic semantic, ObjectFilter filter = nullptr)
    {
        if (Find(kind, semantic)) return;
        Setter* setter = MemNew<Setter>();
        if (!setter) return;
        if (!m_entries.EmplaceBack(semantic, kind, setter, filter)) MaterialSetter::Delete(setter);
    }

    // Gives the entry's setter a new value; when that changes it, every material of the
    // entry waits for it. The set is marked for the next ApplyPending in any case. A value
    // for a setter of another type than the entry holds is not taken.
    template <typename Setter>
    void SetValue(Kind kind, ZUN::Graphics::ParamSemantic semantic, const typename Setter::Value& value)
    {
        m_bDirty = true;
        MaterialSettingEntry* entry = Find(kind, semantic);
        auto* setter = entry ? dynamic_cast<Setter*>(entry->GetSetter()) : nullptr;
        if (setter && setter->Change(value)) entry->MarkAllPending();
    }

    // Offers the object to the entries of its group and to those of every group. Without a
    // configuration every object belongs to no group; with one, its dynamic categories win
    // over its static ones.
    void AddObject(ZUN::CObject3d* object, const sWorldXmlConfigXML* configuration);
    void RemoveObject(ZUN::CObject3d* object);
    // Drops every entry with its setter and material references.
    void Clear();
    void RestoreAll();
    void MarkAllPending();
    // Writes the pending values; nothing at all while no entry may have any.
    void ApplyPending();

    // The group an object belongs to under the configuration.
    static Kind KindOf(const ZUN::CObject3d* object, const sWorldXmlConfigXML* configuration);

    size_t GetEntryCount() const { return m_entries.Count(); }
    const MaterialSettingEntry& GetEntry(size_t i) const { return m_entries[i]; }
    MaterialSettingEntry& GetEntry(size_t i) { return m_entries[i]; }
    bool IsDirty() const { return m_bDirty; }

private:
    ZUN::CGrowableArray<MaterialSettingEntry> m_entries;
    bool m_bDirty = false;
};

} // namespace RenderLib
