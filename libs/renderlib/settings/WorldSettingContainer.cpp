/*
 * Loads, owns and drives the list of settings of one world. Load and Create obtain the container
 * through the reflection side, and Destroy gives it back the same way; its destructor deletes the
 * settings. The object and material calls are passed to each setting in list order, so where two
 * settings write the same parameter of a material, the later one wins.
 */
#include "libs/renderlib/settings/WorldSettingContainer.h"

#include <utility>

#include "libs/genericlib/Memory.h"
#include "libs/renderlib/util/XmlRecord.h"

namespace RenderLib {

WorldSettingContainer::~WorldSettingContainer()
{
    for (WorldSetting* setting : Settings) MemDeleteObject(setting);
    Settings.Clear();
}

WorldSettingContainer* WorldSettingContainer::Load(const char* fileName)
{
    WorldSettingContainer* container = fileName && *fileName ? LoadXmlRecord<WorldSettingContainer>(fileName) : nullptr;
    if (!container) return nullptr;
    // An entry whose "ClassID" names no setting class is read as nothing: it is left out.
    ZUN::CGrowableArray<WorldSetting*> made;
    // The entries are moved to a new list without the nulls, which keeps file order. Only pointers
    // are copied, so ownership stays with the container.
    for (WorldSetting* setting : container->Settings)
        if (setting) made.PushBack(setting);
    container->Settings = std::move(made);
    return container;
}

WorldSettingContainer* WorldSettingContainer::Create()
{
    return static_cast<WorldSettingContainer*>(GetMetaClass()->GetInstancer()->Create());
}

void WorldSettingContainer::Destroy(WorldSettingContainer* container)
{
    // Pairs with the instancer that Create uses; a plain delete would bypass its allocator.
    if (container) GetMetaClass()->GetInstancer()->Destroy(container);
}

void WorldSettingContainer::Add(WorldSetting* setting)
{
    // Null is ignored but duplicates are not detected: a setting must be added once, since the
    // destructor deletes each entry.
    if (setting) Settings.PushBack(setting);
}

void WorldSettingContainer::AddObjects(const ZUN::TManager<ZUN::CObject3d>& objects)
{
    // Settings is public and can be filled without Add, hence the null check here and in the loops
    // below.
    for (WorldSetting* setting : Settings)
        if (setting) setting->AddObjects(objects);
}

void WorldSettingContainer::RemoveObjects(const ZUN::TManager<ZUN::CObject3d>& objects)
{
    for (WorldSetting* setting : Settings)
        if (setting) setting->RemoveObjects(objects);
}

void WorldSettingContainer::ReleaseMaterials()
{
    for (WorldSetting* setting : Settings)
        if (setting) setting->ReleaseMaterials();
}

void WorldSettingContainer::Apply()
{
    for (WorldSetting* setting : Settings)
        if (setting) setting->Apply();
}

WorldSetting* WorldSettingContainer::FindById(const ZUN::CObjectId& id) const
{
    for (WorldSetting* setting : Settings)
        if (setting && setting->GetId() == id) return setting;
    return nullptr;
}

WorldSetting* WorldSettingContainer::FindByClassId(const ZUN::CObjectId& classId) const
{
    // Compares the setting's virtual class id, so an exact class is matched and a base class id
    // does not find derived settings.
    for (WorldSetting* setting : Settings)
        if (setting && setting->GetClassId() == classId.Get64()) return setting;
    return nullptr;
}

ZUN_METADATA_DEFINE(WorldSettingContainer, "WorldSettingContainer")
{
    c.Member("Settings", &WorldSettingContainer::Settings);
}

} // namespace RenderLib
