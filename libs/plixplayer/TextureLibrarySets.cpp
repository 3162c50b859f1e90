// Texture library sets: reading the set file and loading groups into texture managers.
#include "libs/plixplayer/TextureLibrarySets.h"

#include "libs/xmllib/XmlElement.h"
#include "ui/render/TextureManager.h"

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
    out = XmlNames::NarrowAscii(v ? v : u"", 256);
    return true;
}

} // namespace

void TextureLibrarySets::ReadPackage(const CXR_XmlElement* root, const ZUN::CObjectId& packageId)
{
    if (!root) return;
    TextureLibrarySet file;
    for (const CXR_XmlElement* e = root->GetFirstChild(); e; e = e->GetNextSibling()) {
        if (!Named(e, "TextureLibrarySet")) continue;
        std::string key;
        const ZUN::CObjectId id = Key(e, key) ? ZUN::CObjectId(key) : ZUN::CObjectId();
        TextureLibraryList list;
        for (const CXR_XmlElement* c = e->GetFirstChild(); c; c = c->GetNextSibling()) {
            std::string name;
            if (Named(c, "TextureLib") && Key(c, name))
                list.TextureList.push_back(name);
            else if (Named(c, "TextureLibrarySet") && Key(c, name))
                list.TextureSetList.push_back(ZUN::CObjectId(name));
        }
        file.Set[id.Get64()] = std::move(list);
    }
    if (!file.Set.empty()) LibrarySets[packageId.Get64()] = std::move(file);
}

bool TextureLibrarySets::LoadSet(UI::TextureManager* manager, const ZUN::CObjectId& setId)
{
    if (m_iLoadNesting == 0) m_iLoadVisits = 0;
    if (++m_iLoadNesting > kMaxNesting || ++m_iLoadVisits > kMaxVisits) {
        --m_iLoadNesting;
        return false;
    }
    bool found = false;
    for (auto& [package, sets] : LibrarySets) {
        auto it = sets.Set.find(setId.Get64());
        if (it == sets.Set.end()) continue;
        found = true;
        for (const std::string& name : it->second.TextureList) LoadLibrary(manager, name);
        // Copied: a nested load must not see the list change under it.
        const std::vector<ZUN::CObjectId> nested = it->second.TextureSetList;
        for (const ZUN::CObjectId& n : nested) LoadSet(manager, n);
    }
    --m_iLoadNesting;
    return found;
}

bool TextureLibrarySets::UnloadSet(UI::TextureManager* manager, const ZUN::CObjectId& setId)
{
    if (m_iUnloadNesting == 0) m_iUnloadVisits = 0;
    if (++m_iUnloadNesting > kMaxNesting || ++m_iUnloadVisits > kMaxVisits) {
        --m_iUnloadNesting;
        return false;
    }
    bool found = false;
    for (auto& [package, sets] : LibrarySets) {
        auto it = sets.Set.find(setId.Get64());
        if (it == sets.Set.end()) continue;
        found = true;
        for (const std::string& name : it->second.TextureList) UnloadLibrary(manager, name);
        const std::vector<ZUN::CObjectId> nested = it->second.TextureSetList;
        for (const ZUN::CObjectId& n : nested) UnloadSet(manager, n);
    }
    --m_iUnloadNesting;
    return found;
}

void TextureLibrarySets::LoadLibrary(UI::TextureManager* manager, const std::string& name)
{
    if (manager) manager->LoadTexture(name.c_str(), UI::TextureManager::kDefaultKind);
}

void TextureLibrarySets::UnloadLibrary(UI::TextureManager* manager, const std::string& name)
{
    if (manager) manager->UnloadTexture(ZUN::CObjectId(name));
}
