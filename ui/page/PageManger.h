// The holder of a set of pages, each with the dictionary of the fonts and texture sets it
// uses: it owns one UI renderer, updates and draws its pages once a frame, hands them the
// race's notifications, keeps the named values they read (the race publishes itself as
// "Race") and the index of its current page, and unloads a page's resources when it lets
// the page go.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "libs/genericlib/GrowableArray.h"
#include "libs/genericlib/Metadata.h"
#include "platform/engine/String.h"
#include "ui/page/Page.h"

namespace UI {

class MT_Renderer;
class ResourceDictionary;

class PageManger {
public:
    // One page of a page list: its document and its resource dictionary's document.
    struct PageEntry {
        ZUN::TString PageFileName;
        ZUN::TString ResourceFile;
        ZUN_METADATA_DECLARE(PageEntry);
    };
    struct PageList {
        ZUN::CGrowableArray<PageEntry> Entries;
        ZUN_METADATA_DECLARE(PageList);
    };

    // The kind of a named value that points at an object.
    static constexpr int32_t kValueObject = 8;

    // No pages and a renderer its owner has not initialised yet.
    PageManger();
    PageManger(const PageManger&) = delete;
    PageManger& operator=(const PageManger&) = delete;
    ~PageManger();

    // Every page's update; then, once the renderer is initialised, one frame with every
    // visible page that has a root widget laid out and drawn through its draw transform.
    void Render(float dt);
    // Every page's Notify, in order.
    void Notify(int32_t first, int32_t second);
    void DetachVertexManagers();
    // For each page in order: its resources unloaded from the cache, its dictionary and the
    // page deleted.
    void ClearPages();
    // The pages and the named values.
    void Clear();

    // The manager owns both (made with MemNew) from now on; a null page is ignored (and its
    // dictionary deleted).
    Page* AddPage(Page* page, ResourceDictionary* dictionary = nullptr);
    size_t GetPageCount() const { return m_entries.size(); }
    Page* GetPage(size_t i) const { return i < m_entries.size() ? m_entries[i].page : nullptr; }
    ResourceDictionary* GetDictionary(size_t i) const { return i < m_entries.size() ? m_entries[i].dictionary : nullptr; }
    MT_Renderer& GetRenderer() const { return *m_pRenderer; }
    int GetCurrentPageIndex() const { return m_iCurrentPage; }
    void SetCurrentPageIndex(int index) { m_iCurrentPage = index; }

    // Named values, keyed by the 64-bit hash of their name; a second set replaces the first.
    void SetValue(uint64_t name, int32_t kind, void* value);
    // Null (kind untouched) when nothing is kept under the name.
    void* FindValue(uint64_t name, int32_t* kind = nullptr) const;
    size_t GetValueCount() const { return m_values.size(); }

private:
    struct Entry {
        Page* page;
        ResourceDictionary* dictionary;
    };
    struct NamedValue {
        uint64_t name;
        int32_t kind;
        void* value;
    };
    std::vector<Entry> m_entries;
    std::unique_ptr<MT_Renderer> m_pRenderer;
    std::vector<NamedValue> m_values;
    int m_iCurrentPage = 0;
};

} // namespace UI
