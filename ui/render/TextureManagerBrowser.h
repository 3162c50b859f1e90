// Loads and releases the textures of the items a content browser shows, in a texture
// manager: item i has one texture name (the flat list) or several (the list of lists).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "ui/render/IBrowserContentManagement.h"

namespace UI {

class TextureManager;

class TextureManagerBrowser : public IBrowserContentManagement {
public:
    explicit TextureManagerBrowser(TextureManager* manager) : m_pManager(manager) {}

    // The owner sets one of the lists; with both set the flat list is used.
    void SetNames(const std::vector<std::string>* names) { m_pNames = names; }
    void SetNameLists(const std::vector<std::vector<std::string>>* lists) { m_pNameLists = lists; }

    // Asynchronous, skipping what is loaded or pending.
    void LoadItems(int32_t first, int32_t count) override;
    void ReleaseItems(int32_t first, int32_t count) override;
    void LoadRange(uint32_t first, uint32_t count, bool asynchronous, bool onlyIfAbsent);

private:
    template <typename F>
    void ForNames(uint32_t first, uint32_t count, F&& f) const;

    TextureManager* m_pManager;
    const std::vector<std::vector<std::string>>* m_pNameLists = nullptr;
    const std::vector<std::string>* m_pNames = nullptr;
};

} // namespace UI
