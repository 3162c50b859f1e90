// The page system's holder of 3D UI pages: it owns its pages, keeps the named values the
// pages read (the race publishes itself as "Race") and the index of its current page, and
// updates every page once a frame.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "libs/widget/Page.h"

namespace UI {

class PageManger {
public:
    // The kind of a named value that points at an object.
    static constexpr int32_t kValueObject = 8;

    PageManger() = default;
    PageManger(const PageManger&) = delete;
    PageManger& operator=(const PageManger&) = delete;
    ~PageManger() { Clear(); }

    // Every page's update with dt, in the order they were added.
    void Update(float dt);
    // Releases the pages and forgets the named values.
    void Clear();

    // The manager owns the page from now on; null is ignored.
    Page* AddPage(std::unique_ptr<Page> page);
    size_t GetPageCount() const { return m_pages.size(); }
    Page* GetPage(size_t i) const { return i < m_pages.size() ? m_pages[i].get() : nullptr; }
    int GetCurrentPageIndex() const { return m_iCurrentPage; }
    void SetCurrentPageIndex(int index) { m_iCurrentPage = index; }

    // Named values, keyed by the 64-bit hash of their name; a second set replaces the first.
    void SetValue(uint64_t name, int32_t kind, void* value);
    // Null (kind untouched) when nothing is kept under the name.
    void* FindValue(uint64_t name, int32_t* kind = nullptr) const;
    size_t GetValueCount() const { return m_values.size(); }

private:
    struct NamedValue {
        uint64_t name;
        int32_t kind;
        void* value;
    };
    std::vector<std::unique_ptr<Page>> m_pages;
    std::vector<NamedValue> m_values;
    int m_iCurrentPage = 0;
};

} // namespace UI
