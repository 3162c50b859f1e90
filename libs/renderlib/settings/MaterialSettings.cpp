/*
 * Spreads environment values over the materials of the world's objects through a list of entries.
 * AddObject sorts an object into a group and offers it to the matching entries; SetValue or
 * MarkAllPending makes materials wait, and ApplyPending writes to them. The dirty flag covers the
 * whole list and must be set whenever an entry may have gained pending materials, or ApplyPending
 * returns without looking.
 */
#include "libs/renderlib/settings/MaterialSettings.h"

#include "libs/renderlib/world/WorldXmlConfig.h"
#include "libs/zunutils/ObjectUtilities.h"

namespace RenderLib {

namespace {

bool HasAnyCategory(const ZUN::CObject3d* object, const ZUN::CGrowableArray<ZUN::TString>& categories)
{
    for (const ZUN::TString& category : categories)
        if (ObjectHasCategory(object, category.c_str())) return true;
    return false;
}

} // namespace

MaterialSettingEntry* MaterialSettings::Find(Kind kind, ZUN::Graphics::ParamSemantic semantic)
{
    for (MaterialSettingEntry& entry : m_entries)
        if (entry.GetSemantic() == semantic && entry.GetKind() == kind) return &entry;
    return nullptr;
}

const MaterialSettingEntry* MaterialSettings::Find(Kind kind, ZUN::Graphics::ParamSemantic semantic) const
{
    return const_cast<MaterialSettings*>(this)->Find(kind, semantic);
}

MaterialSettings::Kind MaterialSettings::KindOf(const ZUN::CObject3d* object, const sWorldXmlConfigXML* configuration)
{
    if (!configuration) return MaterialSettingEntry::kAll;
    // Asked first, so an object with both a dynamic and a static category counts as dynamic.
    if (HasAnyCategory(object, configuration->DynamicZUNCategories)) return MaterialSettingEntry::kDynamic;
    if (HasAnyCategory(object, configuration->StaticZUNCategories)) return MaterialSettingEntry::kStatic;
    return MaterialSettingEntry::kAll;
}

void MaterialSettings::AddObject(ZUN::CObject3d* object, const sWorldXmlConfigXML* configuration)
{
    if (!object) return;
    const Kind kind = KindOf(object, configuration);
    // A dynamic object reaches the kDynamic and kAll entries, not the kStatic ones; an object of
    // no group reaches kAll entries only.
    for (MaterialSettingEntry& entry : m_entries)
        if ((entry.GetKind() == MaterialSettingEntry::kAll || entry.GetKind() == kind) && entry.AddObject(object))
            m_bDirty = true;
}

void MaterialSettings::RemoveObject(ZUN::CObject3d* object)
{
    // Goes to every entry without working out the group; an entry passes over materials it does
    // not hold.
    for (MaterialSettingEntry& entry : m_entries) entry.RemoveObject(object);
}

void MaterialSettings::Clear()
{
    // Nothing is put back into the materials here, so RestoreAll has to run first where that is
    // wanted.
    m_entries.Destroy();
    m_bDirty = false;
}

void MaterialSettings::RestoreAll()
{
    // Pending states and the dirty flag stay untouched, so materials already applied get the
    // world's values again only after MarkAllPending or a changed value.
    for (MaterialSettingEntry& entry : m_entries) entry.RestoreAll();
}

void MaterialSettings::MarkAllPending()
{
    for (MaterialSettingEntry& entry : m_entries) entry.MarkAllPending();
    m_bDirty = true;
}

void MaterialSettings::ApplyPending()
{
    if (!m_bDirty) return;
    for (MaterialSettingEntry& entry : m_entries) entry.ApplyPending();
    m_bDirty = false;
}

} // namespace RenderLib
