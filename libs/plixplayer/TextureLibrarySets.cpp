// Texture library sets: reading the set file and loading groups into texture managers.
#include "libs/plixplayer/TextureLibrarySets.h"

#include "libs/genericlib/MetadataRegistryContext.h"
#include "libs/xmllib/XmlElement.h"
#include "ui/render/TextureManager.h"

// Reads texture library groups from XML and loads or unloads them by set id. ReadPackage stores
// one table of sets for each package; LoadSet and UnloadSet then search all packages and follow
// nested sets recursively. Nested sets are kept as ids and looked up at load time, so a set may
// name one from another package or one read later. The library calls at the end are virtual, so a
// derived class can replace the actual loading.
ZUN_METADATA_DEFINE(TextureLibraryList, "TextureLibraryList")
{
    c.Member("TextureList", &TextureLibraryList::TextureList);
    c.Member("TextureSetList", &TextureLibraryList::TextureSetList);
}

ZUN_METADATA_DEFINE(TextureLibrarySet, "TextureLibrarySet")
{
    c.Member("Set", &TextureLibrarySet::Set);
}

ZUN_METADATA_DEFINE(TextureLibrarySets, "TextureLibrarySets")
{
    c.Member("LibrarySets", &TextureLibrarySets::LibrarySets);
}

namespace {

bool Named(const CXR_XmlElement* e, const char* name)
{
    return e->IsElement() && XmlNames::EqualsUtf8(e->GetName(), name, true);
}

// The "key" attribute as narrow text; false without one.
bool Key(const CXR_XmlElement* e, std::string& out)
{
    if (!e->HasAttribute(u"key")) return false;
    const char16_t* v = e->GetAttribute(u"key");
    // An attribute that is present but has no value still counts, as an empty key.
    out = XmlNames::NarrowAscii(v ? v : u"", 256);
    return true;
}

} // namespace

TextureLibrarySets::TextureLibrarySets()
{
    LibrarySets.Reserve(8);
    GetGlobalMetadataRegistry()->InsertObject(kRegistryName, this);
}

TextureLibrarySets::~TextureLibrarySets()
{
    // Only our own publication is withdrawn: another set object may have taken the name.
    ZUN::CXR_MetadataRegistryContext* registry = GetGlobalMetadataRegistry();
    const ZUN::RegistryBinding* b = registry->Find(kRegistryName);
    // The pointer is compared because the name alone does not tell whose entry it is.
    if (b && b->pObject == static_cast<void*>(this)) registry->Unregister(kRegistryName);
}

void TextureLibrarySets::ReadPackage(const CXR_XmlElement* root, const ZUN::CObjectId& packageId)
{
    if (!root) return;
    // Filled completely before it replaces the package's earlier sets; a file without sets leaves
    // those in place.
    TextureLibrarySet file;
    for (const CXR_XmlElement* e = root->GetFirstChild(); e; e = e->GetNextSibling()) {
        if (!Named(e, "TextureLibrarySet")) continue;
        std::string key;
        // A set without a key goes under the default id, and of several sets with one id the last
        // replaces the others.
        const ZUN::CObjectId id = Key(e, key) ? ZUN::CObjectId(key) : ZUN::CObjectId();
        TextureLibraryList list;
        for (const CXR_XmlElement* c = e->GetFirstChild(); c; c = c->GetNextSibling()) {
            std::string name;
            // Inside a set the same element name is a reference: its key is noted and its children
            // are not read. A set with a library "Menu\Logos.lib" and a nested "Flags" gets one
            // entry in each list.
            if (Named(c, "TextureLib") && Key(c, name))
                list.TextureList.PushBack(name);
            else if (Named(c, "TextureLibrarySet") && Key(c, name))
                list.TextureSetList.PushBack(ZUN::CObjectId(name));
        }
        file.Set.InsertOrAssign(id, std::move(list));
    }
    if (!file.Set.Empty()) LibrarySets.InsertOrAssign(packageId, std::move(file));
}

bool TextureLibrarySets::LoadSet(UI::TextureManager* manager, const ZUN::CObjectId& setId)
{
    // Nesting 0 means a call from outside, which starts a new visit budget; recursive calls share
    // it.
    if (m_iLoadNesting == 0) m_iLoadVisits = 0;
    if (++m_iLoadNesting > kMaxNesting || ++m_iLoadVisits > kMaxVisits) {
        // Each way out must undo the increment, or later outside calls would start with a nesting
        // above 0 and no new budget. A call at nesting 51 fails and puts the count back to 50.
        --m_iLoadNesting;
        return false;
    }
    bool found = false;
    // Does not stop at the first match: packages may each hold a set of this id, and all of them
    // are loaded.
    for (size_t p = 0; p < LibrarySets.Count(); ++p) {
        const TextureLibraryList* list = LibrarySets[p].value.Set.Get(setId);
        if (!list) continue;
        found = true;
        // Copied: a library's load must not see the lists change under it.
        const ZUN::CGrowableArray<ZUN::TString> names = list->TextureList;
        const ZUN::CGrowableArray<ZUN::CObjectId> nested = list->TextureSetList;
        for (const ZUN::TString& name : names) LoadLibrary(manager, name);
        // The result is ignored, so a missing nested set does not turn the outer answer to false.
        for (const ZUN::CObjectId& n : nested) LoadSet(manager, n);
    }
    --m_iLoadNesting;
    return found;
}

bool TextureLibrarySets::UnloadSet(UI::TextureManager* manager, const ZUN::CObjectId& setId)
{
    // Unloading counts separately, so an unload started during a load does not use up the load's
    // limits.
    if (m_iUnloadNesting == 0) m_iUnloadVisits = 0;
    if (++m_iUnloadNesting > kMaxNesting || ++m_iUnloadVisits > kMaxVisits) {
        --m_iUnloadNesting;
        return false;
    }
    bool found = false;
    for (size_t p = 0; p < LibrarySets.Count(); ++p) {
        const TextureLibraryList* list = LibrarySets[p].value.Set.Get(setId);
        if (!list) continue;
        found = true;
        // Copied for the same reason as in LoadSet: the lists may change while libraries are
        // unloaded.
        const ZUN::CGrowableArray<ZUN::TString> names = list->TextureList;
        const ZUN::CGrowableArray<ZUN::CObjectId> nested = list->TextureSetList;
        for (const ZUN::TString& name : names) UnloadLibrary(manager, name);
        for (const ZUN::CObjectId& n : nested) UnloadSet(manager, n);
    }
    --m_iUnloadNesting;
    return found;
}

void TextureLibrarySets::LoadLibrary(UI::TextureManager* manager, const std::string& name)
{
    // Without a manager nothing is loaded, yet LoadSet still reports whether the set exists.
    if (manager) manager->LoadTexture(name.c_str(), UI::TextureManager::kDefaultKind);
}

void TextureLibrarySets::UnloadLibrary(UI::TextureManager* manager, const std::string& name)
{
    // Unloading goes by the id made from the name, while loading passes the name itself.
    if (manager) manager->UnloadTexture(ZUN::CObjectId(name));
}
