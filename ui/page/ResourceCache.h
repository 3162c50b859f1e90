// The fonts and textures of the metadata pages, found by name: one process-wide cache. Its
// owner (the race's overprint layer) gives it the texture manager and the fonts it loaded;
// the page manager unloads a page's fonts and texture sets through it when it lets the page
// go.
#pragma once
#include <cstddef>
#include <cstdint>
#include <map>

class CXR_ZFont;

namespace UI {

class ResourceDictionary;
class TextureEntry;
class TextureManager;

class ResourceCache {
public:
    // The texture set the alias "[NavigationButtonsLib]" (any letter case) stands for.
    static constexpr const char* kNavigationButtonsAlias = "[NavigationButtonsLib]";
    static constexpr const char* kNavigationButtonsSet = "GfxPak/IconsBtnNavPC.lib";

    static ResourceCache& Instance();

    ResourceCache() = default;
    ResourceCache(const ResourceCache&) = delete;
    ResourceCache& operator=(const ResourceCache&) = delete;
    ~ResourceCache() { Clear(); }

    // The entry of a texture or sprite by name; null for the empty name, without a texture
    // manager or when the manager does not hold it. No reference is taken: the entry lives
    // until its set is unloaded.
    TextureEntry* FindTexture(const char* name) const;
    // The font registered under the name; an unknown name gives the font of the smallest
    // id; null when no font is registered at all.
    CXR_ZFont* FindFont(const char* name) const;

    // Registers a font under its name, taking one reference of it; a font already under
    // the name is released first. Null is ignored.
    void AddFont(const char* name, CXR_ZFont* font);
    // The cache owns the manager from now on; the old one is deleted.
    void SetTextureManager(TextureManager* manager);
    TextureManager* GetTextureManager() const { return m_pTextureManager; }
    size_t GetFontCount() const { return m_fonts.size(); }

    // Every font of the dictionary, then every texture set.
    void UnloadDictionary(const ResourceDictionary& dictionary);
    // Gives back the cache's reference of the font, which leaves the cache (it is destroyed
    // when that was its last reference). Unknown names do nothing.
    void UnloadFont(const char* name);
    // The texture manager unloads the set; sets that are not loaded are ignored.
    void UnloadTextureSet(const char* name);

    // Releases every font's reference and deletes the texture manager.
    void Clear();

private:
    std::map<uint64_t, CXR_ZFont*> m_fonts;
    TextureManager* m_pTextureManager = nullptr;
};

} // namespace UI
