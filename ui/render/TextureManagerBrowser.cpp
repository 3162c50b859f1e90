// Loading and releasing the textures of a browser's items.
#include "ui/render/TextureManagerBrowser.h"

#include "ui/render/TextureManager.h"

namespace UI {

// Calls f for each non-empty name of the items from first up to first + count, cut off at the end
// of the list. For the list of lists the range counts items, not names.
template <typename F>
void TextureManagerBrowser::ForNames(uint32_t first, uint32_t count, F&& f) const
{
    if (!m_pManager) return;
    // Summed in 64 bits: first 4294967295 with count 2 would wrap to 1 in 32 bits.
    const uint64_t end = uint64_t(first) + count;
    // An item without a picture (an empty name) has nothing to load or release.
    auto each = [&](const std::string& name) {
        if (!name.empty()) f(name);
    };
    if (m_pNames) {
        for (uint64_t i = first; i < end && i < m_pNames->size(); ++i) each((*m_pNames)[size_t(i)]);
    } else if (m_pNameLists) {
        for (uint64_t i = first; i < end && i < m_pNameLists->size(); ++i)
            for (const std::string& name : (*m_pNameLists)[size_t(i)]) each(name);
    }
}

void TextureManagerBrowser::LoadRange(uint32_t first, uint32_t count, bool asynchronous, bool onlyIfAbsent)
{
    ForNames(first, count, [&](const std::string& name) {
        const ZUN::CObjectId id(name);
        // Also covers a name repeated within the range: after its first asynchronous request it is
        // pending, so it is not counted twice.
        if (onlyIfAbsent && (m_pManager->IsLoaded(id) || m_pManager->IsPending(id))) return;
        m_pManager->RequestTexture(name.c_str(), TextureManager::kDefaultKind, asynchronous);
    });
}

void TextureManagerBrowser::LoadItems(int32_t first, int32_t count)
{
    // Tested before the casts, which would turn -1 into 4294967295.
    if (first < 0 || count <= 0) return;
    LoadRange(uint32_t(first), uint32_t(count), true, true);
}

void TextureManagerBrowser::ReleaseItems(int32_t first, int32_t count)
{
    if (first < 0 || count <= 0) return;
    ForNames(uint32_t(first), uint32_t(count), [&](const std::string& name) {
        const ZUN::CObjectId id(name);
        if (m_pManager->IsLoaded(id) || m_pManager->IsPending(id)) m_pManager->ReleaseTexture(id);
    });
}

} // namespace UI
