// The fonts and textures of the metadata pages, found by name: one process-wide cache. Its
// owner (the race's overprint layer) gives it the texture manager and loads each page's
// fonts and texture sets through it; the page manager unloads them when it lets the page go.
// Pages share fonts and sets: each load counts one user and a font or set leaves only when
// its last user unloaded it.
#pragma once
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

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

    // Registers a font under its name for one more user; the cache holds one reference of
    // it however many users it has. Another font already under the name is released and
    // replaced (its users stay counted). Null is ignored.
    void AddFont(const char* name, CXR_ZFont* font);
    // One more user of the font: read from its files ("Menu\Font\NAME") when the cache does
    // not hold it yet. False, with the reason, when they cannot be read (nothing counted).
    bool LoadFont(const char* name, std::string* error);
    // One more user of the texture set (the alias stands for its set): the texture manager
    // loads it when nobody used it yet. False, with the reason, without a texture manager or
    // when the set cannot be loaded (nothing counted).
    bool LoadTextureSet(const char* name, std::string* error);
    // Every font of the dictionary, then every texture set. All or nothing: when one cannot
    // be loaded, what this call loaded is unloaded again and the reason given.
    bool LoadDictionary(const ResourceDictionary& dictionary, std::string* error);
    // The cache owns the manager from now on; the old one is deleted.
    void SetTextureManager(TextureManager* manager);
    TextureManager* GetTextureManager() const { return m_pTextureManager; }
    size_t GetFontCount() const { return m_fonts.size(); }
    // Changes whenever a font comes, goes or is replaced: what a name finds may differ then.
    uint32_t GetFontGeneration() const { return m_uiFontGeneration; }
    // Users of the font or set under the name (0 when the cache does not count it).
    uint32_t GetFontUsers(const char* name) const;
    uint32_t GetTextureSetUsers(const char* name) const;

    // Every font of the dictionary, then every texture set.
    void UnloadDictionary(const ResourceDictionary& dictionary);
    // One user less; the last one gives back the cache's reference of the font, which leaves
    // the cache (it is destroyed when that was its last reference). Unknown names do nothing.
    void UnloadFont(const char* name);
    // One user less of a set loaded through the cache; after the last one, or for a set the
    // cache did not load, the texture manager unloads it. Sets that are not loaded are
    // ignored.
    void UnloadTextureSet(const char* name);

    // Releases every font's reference, forgets every count and deletes the texture manager.
    void Clear();

private:
    struct FontEntry {
        CXR_ZFont* font;
        uint32_t users;
    };
    static const char* SetName(const char* name);

    std::map<uint64_t, FontEntry> m_fonts;
    // Users of the sets loaded through the cache, by the set's id.
    std::map<uint64_t, uint32_t> m_textureSets;
    TextureManager* m_pTextureManager = nullptr;
    uint32_t m_uiFontGeneration = 0;
};

} // namespace UI
