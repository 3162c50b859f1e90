/*
 * Pages are owned through unique_ptr, while named values are bare pointers that are stored and
 * handed back but not freed here. Values sit in an unsorted vector, so setting and finding both
 * scan it.
 */
#include "libs/widget/PageManger.h"

namespace UI {

void PageManger::Update(float dt)
{
    for (auto& page : m_pages) page->Update(dt);
}

void PageManger::Clear()
{
    // The current page index is left as it was; GetPage answers null while it lies past the end.
    m_pages.clear();
    m_values.clear();
}

Page* PageManger::AddPage(std::unique_ptr<Page> page)
{
    if (!page) return nullptr;
    m_pages.push_back(std::move(page));
    return m_pages.back().get();
}

void PageManger::SetValue(uint64_t name, int32_t kind, void* value)
{
    for (NamedValue& v : m_values)
        if (v.name == name) {
            v.kind = kind;
            v.value = value;
            return;
        }
    m_values.push_back({name, kind, value});
}

void* PageManger::FindValue(uint64_t name, int32_t* kind) const
{
    for (const NamedValue& v : m_values)
        if (v.name == name) {
            if (kind) *kind = v.kind;
            return v.value;
        }
    return nullptr;
}

} // namespace UI
