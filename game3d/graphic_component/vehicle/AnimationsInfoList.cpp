/*
 * Describes the animation list's records to the metadata runtime and uses that description to load
 * a list from an XML file and to free it.
 */
#include "game3d/graphic_component/vehicle/AnimationsInfoList.h"

#include "libs/xmllib/XmlMetadataSerializer.h"

namespace AnimationsInfoList {

ZUN_METADATA_DEFINE(Entry, "AnimationsInfoList::Entry")
{
    c.Member("m_szName", &Entry::m_szName);
    c.Member("m_szAnimationTag", &Entry::m_szAnimationTag);
    c.Member("m_bDeltaAnimation", &Entry::m_bDeltaAnimation);
}

ZUN_METADATA_DEFINE(EntryList, "AnimationsInfoList::EntryList")
{
    c.Member("m_oAnimationInfoList", &EntryList::m_oAnimationInfoList);
}

EntryList* Load(const char* path, std::string* error)
{
    if (!path || !*path) {
        if (error) *error = "no animation list file named";
        return nullptr;
    }
    XmlMetadataSerializer loader;
    // The cast holds because the loader is told to build an EntryList.
    auto* list = static_cast<EntryList*>(loader.LoadObject(path, EntryList::GetMetaClass()));
    // The loader's own message wins; the path is named when it has none.
    if (!list && error) *error = loader.GetError().empty() ? std::string("cannot load ") + path : loader.GetError();
    return list;
}

void Free(EntryList* list)
{
    // Goes back through the metaclass's instancer instead of `delete`; null is ignored.
    if (list) EntryList::GetMetaClass()->GetInstancer()->Destroy(list);
}

} // namespace AnimationsInfoList
