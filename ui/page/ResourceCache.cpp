/*
 * Shares fonts and texture sets between pages by counting users under the 64-bit id of each name.
 * The first load of a name fetches the resource, later ones only raise the count, and the unload
 * that brings it to zero lets the resource go. LoadDictionary and UnloadDictionary apply this to a
 * whole dictionary and must be paired. Fonts are held here through one reference per entry,
 * whatever the user count, while texture sets live in the texture manager, which the cache owns
 * and deletes.
 */
#include "ui/page/ResourceCache.h"

#include <cctype>

#include "libs/genericlib/ObjectId.h"
#include "libs/plixplayer/Font.h"
#include "ui/page/ResourceDictionary.h"
#include "ui/render/TextureManager.h"

namespace UI {

namespace {

bool SameIgnoringCase(const char* a, const char* b)
{
    // The casts matter because tolower is undefined for negative char values. The loop stops at
    // the shorter string, so "abc" against "abcd" ends by comparing the terminator with 'd' and
    // gives false.
    for (; *a && *b; ++a, ++b)
        if (std::tolower(static_cast<unsigned char>(*a)) != std::tolower(static_cast<unsigned char>(*b))) return false;
    return *a == *b;
}

} // namespace

ResourceCache& ResourceCache::Instance()
{
    static ResourceCache s_cache;
    return s_cache;
}

TextureEntry* ResourceCache::FindTexture(const char* name) const
{
    if (!name || !*name || !m_pTextureManager) return nullptr;
    TextureEntry* entry = nullptr;
    // The entry is used only when the manager reports success.
    return m_pTextureManager->FindTexture(ZUN::CObjectId(name), &entry) ? entry : nullptr;
}

CXR_ZFont* ResourceCache::FindFont(const char* name) const
{
    if (m_fonts.empty()) return nullptr;
    const auto it = m_fonts.find(ZUN::CObjectId(name ? name : "").Get64());
    // An unknown name falls back to the first font in the map, so null comes back only when no
    // font is registered. GetFontUsers has no such fallback and answers 0.
    return it != m_fonts.end() ? it->second.font : m_fonts.begin()->second.font;
}

uint32_t ResourceCache::GetFontUsers(const char* name) const
{
    const auto it = m_fonts.find(ZUN::CObjectId(name ? name : "").Get64());
    return it != m_fonts.end() ? it->second.users : 0;
}

uint32_t ResourceCache::GetTextureSetUsers(const char* name) const
{
    if (!name) return 0;
    const auto it = m_textureSets.find(ZUN::CObjectId(SetName(name)).Get64());
    return it != m_textureSets.end() ? it->second : 0;
}

const char* ResourceCache::SetName(const char* name)
{
    // Both the alias and the real name must lead to one id, so loading, unloading and counting all
    // go through here. The result may be the caller's own pointer and lives no longer than that.
    return SameIgnoringCase(name, kNavigationButtonsAlias) ? kNavigationButtonsSet : name;
}

void ResourceCache::AddFont(const char* name, CXR_ZFont* font)
{
    if (!font) return;
    const uint64_t id = ZUN::CObjectId(name ? name : "").Get64();
    auto it = m_fonts.find(id);
    if (it == m_fonts.end()) {
        font->IncreaseReference();
        m_fonts.emplace(id, FontEntry{font, 1});
        ++m_uiFontGeneration;
        return;
    }
    // Replacing a font keeps the existing users: with two users of the old font, this call leaves
    // three on the new one.
    ++it->second.users;
    if (it->second.font == font) return;
    // The new font is referenced and stored before the old one is released, so the entry never
    // points at a released font.
    font->IncreaseReference();
    CXR_ZFont* old = it->second.font;
    it->second.font = font;
    ++m_uiFontGeneration;
    old->Release();
}

bool ResourceCache::LoadFont(const char* name, std::string* error)
{
    const std::string n = name ? name : "";
    if (n.empty()) {
        if (error) *error = "a font without a name";
        return false;
    }
    const auto it = m_fonts.find(ZUN::CObjectId(n).Get64());
    if (it != m_fonts.end()) {
        ++it->second.users;
        return true;
    }
    auto* font = new CXR_ZFont(n.c_str(), nullptr);
    // This is the reference the cache keeps; on failure the Release below gives it back, after the
    // error text has been read from the font.
    font->IncreaseReference();
    if (!font->IsLoaded()) {
        if (error) *error = "font \"" + n + "\": " + (font->GetLastError().empty() ? "cannot be read" : font->GetLastError());
        font->Release();
        return false;
    }
    m_fonts.emplace(ZUN::CObjectId(n).Get64(), FontEntry{font, 1});
    ++m_uiFontGeneration;
    return true;
}

bool ResourceCache::LoadTextureSet(const char* name, std::string* error)
{
    if (!name || !*name) {
        if (error) *error = "a texture set without a name";
        return false;
    }
    const char* set = SetName(name);
    // Counts exist only for sets held by a manager, so loading without one is refused before
    // anything is counted.
    if (!m_pTextureManager) {
        if (error) *error = std::string("texture set \"") + set + "\": no texture manager to load it into";
        return false;
    }
    const uint64_t id = ZUN::CObjectId(set).Get64();
    const auto it = m_textureSets.find(id);
    if (it != m_textureSets.end()) {
        ++it->second;
        return true;
    }
    if (!m_pTextureManager->LoadTexture(set, TextureManager::kDefaultKind)) {
        if (error)
            *error = std::string("texture set \"") + set + "\": " +
                     (m_pTextureManager->GetLastError().empty() ? "cannot be loaded" : m_pTextureManager->GetLastError());
        return false;
    }
    m_textureSets.emplace(id, 1u);
    return true;
}

bool ResourceCache::LoadDictionary(const ResourceDictionary& dictionary, std::string* error)
{
    // Both indices stop at the entry that failed, which was not counted. With two fonts and three
    // sets, a failure on the last set leaves sets at 2 and fonts at 2, so sets 1 and 0 and then
    // fonts 1 and 0 are given back. A failing font leaves sets at 0.
    size_t fonts = 0;
    for (; fonts < dictionary.Font.Count(); ++fonts)
        if (!LoadFont(dictionary.Font[fonts].FileName.c_str(), error)) break;
    size_t sets = 0;
    if (fonts == dictionary.Font.Count())
        for (; sets < dictionary.Texture.Count(); ++sets)
            if (!LoadTextureSet(dictionary.Texture[sets].FileName.c_str(), error)) break;
    if (fonts == dictionary.Font.Count() && sets == dictionary.Texture.Count()) return true;
    // Only what this call counted is given back: other pages' users stay.
    while (sets > 0) UnloadTextureSet(dictionary.Texture[--sets].FileName.c_str());
    while (fonts > 0) UnloadFont(dictionary.Font[--fonts].FileName.c_str());
    return false;
}

void ResourceCache::SetTextureManager(TextureManager* manager)
{
    // Without this check, passing the current manager again would delete it and keep the dangling
    // pointer.
    if (manager == m_pTextureManager) return;
    delete m_pTextureManager;
    m_pTextureManager = manager;
    // The counts were of the sets the old manager held.
    m_textureSets.clear();
}

void ResourceCache::UnloadDictionary(const ResourceDictionary& dictionary)
{
    for (const ResourceDictionary::Resource& r : dictionary.Font) UnloadFont(r.FileName.c_str());
    for (const ResourceDictionary::Resource& r : dictionary.Texture) UnloadTextureSet(r.FileName.c_str());
}

void ResourceCache::UnloadFont(const char* name)
{
    const auto it = m_fonts.find(ZUN::CObjectId(name ? name : "").Get64());
    if (it == m_fonts.end()) return;
    if (--it->second.users > 0) return;
    // The cache held one reference: once given back it no longer holds the font, whoever
    // else still does.
    CXR_ZFont* font = it->second.font;
    // The entry is erased before the release, so the map does not hold the font while it may be
    // destroyed.
    m_fonts.erase(it);
    ++m_uiFontGeneration;
    font->Release();
}

void ResourceCache::UnloadTextureSet(const char* name)
{
    if (!name || !m_pTextureManager) return;
    const char* set = SetName(name);
    const ZUN::CObjectId id(set);
    const auto it = m_textureSets.find(id.Get64());
    if (it != m_textureSets.end()) {
        // Other users remain, so the manager keeps the set. A name with no count here skips this
        // block and goes straight to the manager.
        if (--it->second > 0) return;
        m_textureSets.erase(it);
    }
    m_pTextureManager->UnloadTexture(id);
}

void ResourceCache::Clear()
{
    // Released one at a time: a font may be registered under several names.
    while (!m_fonts.empty()) {
        CXR_ZFont* font = m_fonts.begin()->second.font;
        m_fonts.erase(m_fonts.begin());
        ++m_uiFontGeneration;
        // One release per entry is enough even with several users, since users are only a number
        // and the entry holds a single reference.
        font->Release();
    }
    SetTextureManager(nullptr);
    // SetTextureManager returns early when there is no manager, so the counts are cleared here as
    // well.
    m_textureSets.clear();
}

} // namespace UI
