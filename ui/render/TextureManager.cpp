// The UI texture manager without a GPU: it records what is asked and counts its holders.
#include "ui/render/TextureManager.h"

#include <algorithm>

namespace UI {

TextureManager::TextureManager(const char* name, TextureManagerAsyncLoader* loader)
    : m_name(name ? name : ""), m_pLoader(loader)
{
}

TextureManager::~TextureManager() { ReleaseAll(); }

bool TextureManager::LoadTexture(const char* name, int32_t kind)
{
    m_requests.push_back({name ? name : "", kind, false, true});
    return false;
}

bool TextureManager::RequestTexture(const char* name, int32_t kind, bool asynchronous)
{
    m_requests.push_back({name ? name : "", kind, asynchronous && m_pLoader != nullptr, false});
    return false;
}

void TextureManager::ProcessCompletedLoads() {}

TextureManager::TextureEntry* TextureManager::AcquireTexture(const ZUN::CObjectId& id)
{
    for (auto& e : m_entries)
        if (e->id == id) {
            ++e->refs;
            return e.get();
        }
    auto entry = std::make_unique<TextureEntry>();
    entry->id = id;
    entry->refs = 1;
    m_entries.push_back(std::move(entry));
    return m_entries.back().get();
}

void TextureManager::ReleaseTexture(TextureEntry* entry)
{
    auto it = std::find_if(m_entries.begin(), m_entries.end(), [&](const auto& e) { return e.get() == entry; });
    if (it == m_entries.end()) return;
    if (--(*it)->refs <= 0) m_entries.erase(it);
}

void TextureManager::ReleaseAll()
{
    m_entries.clear();
    m_requests.clear();
}

const TextureManager::TextureEntry* TextureManager::FindEntry(const ZUN::CObjectId& id) const
{
    for (const auto& e : m_entries)
        if (e->id == id) return e.get();
    return nullptr;
}

} // namespace UI
