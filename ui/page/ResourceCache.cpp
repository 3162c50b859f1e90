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
    return m_pTextureManager->FindTexture(ZUN::CObjectId(name), &entry) ? entry : nullptr;
}

CXR_ZFont* ResourceCache::FindFont(const char* name) const
{
    if (m_fonts.empty()) return nullptr;
    const auto it = m_fonts.find(ZUN::CObjectId(name ? name : "").Get64());
    return it != m_fonts.end() ? it->second : m_fonts.begin()->second;
}

void ResourceCache::AddFont(const char* name, CXR_ZFont* font)
{
    if (!font) return;
    const uint64_t id = ZUN::CObjectId(name ? name : "").Get64();
    font->IncreaseReference();
    auto it = m_fonts.find(id);
    if (it != m_fonts.end()) {
        CXR_ZFont* old = it->second;
        it->second = font;
        old->Release();
        return;
    }
    m_fonts.emplace(id, font);
}

void ResourceCache::SetTextureManager(TextureManager* manager)
{
    if (manager == m_pTextureManager) return;
    delete m_pTextureManager;
    m_pTextureManager = manager;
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
    // The cache held one reference: once given back it no longer holds the font, whoever
    // else still does.
    CXR_ZFont* font = it->second;
    m_fonts.erase(it);
    font->Release();
}

void ResourceCache::UnloadTextureSet(const char* name)
{
    if (!name || !m_pTextureManager) return;
    if (SameIgnoringCase(name, kNavigationButtonsAlias)) name = kNavigationButtonsSet;
    m_pTextureManager->UnloadTexture(ZUN::CObjectId(name));
}

void ResourceCache::Clear()
{
    // Released one at a time: a font may be registered under several names.
    while (!m_fonts.empty()) {
        CXR_ZFont* font = m_fonts.begin()->second;
        m_fonts.erase(m_fonts.begin());
        font->Release();
    }
    SetTextureManager(nullptr);
}

} // namespace UI
