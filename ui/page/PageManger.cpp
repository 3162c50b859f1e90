/*
 * Drives a set of pages through update and drawing with one shared renderer, and frees them
 * together with their dictionaries. Render updates the whole list before it draws, so pages keep
 * running while the renderer is not ready. The named values are plain pointers that are stored and
 * returned but not deleted here.
 */
#include "ui/page/PageManger.h"

#include "libs/genericlib/Memory.h"
#include "ui/page/ResourceCache.h"
#include "ui/page/ResourceDictionary.h"
#include "ui/page/Widget.h"
#include "ui/render/MT_Renderer.h"

ZUN_METADATA_DEFINE(UI::PageManger::PageEntry, "PageEntry")
{
    c.Member("PageFileName", &UI::PageManger::PageEntry::PageFileName);
    c.Member("ResourceFile", &UI::PageManger::PageEntry::ResourceFile);
}

ZUN_METADATA_DEFINE(UI::PageManger::PageList, "PageList")
{
    c.Member("Entries", &UI::PageManger::PageList::Entries);
}

namespace UI {

PageManger::PageManger() : m_pRenderer(std::make_unique<MT_Renderer>()) {}

PageManger::~PageManger()
{
    // The renderer goes while the pages and their resources still exist.
    m_pRenderer.reset();
    ClearPages();
}

void PageManger::Render(float dt)
{
    // The loop walks m_entries itself, so a page's update must not add or clear pages.
    for (const Entry& e : m_entries) e.page->Update(dt);
    if (!m_pRenderer->GetRenderer(0)) return;
    m_pRenderer->BeginFrame();
    for (const Entry& e : m_entries) {
        Page& page = *e.page;
        if (!page.IsVisible() || !page.GetRootWidget()) continue;
        // For an inactive page this returns at once, and the page is drawn with the layout and
        // scale it had before.
        page.PrepareDraw();
        m_pRenderer->PushTransform(page.GetDrawTransform());
        page.GetRootWidget()->Draw(*m_pRenderer);
        m_pRenderer->PopTransform();
    }
    m_pRenderer->EndFrame();
}

void PageManger::Notify(int32_t first, int32_t second)
{
    for (const Entry& e : m_entries) e.page->Notify(first, second);
}

void PageManger::DetachVertexManagers()
{
    m_pRenderer->DetachVertexManagers();
}

void PageManger::ClearPages()
{
    // Taken out first: a page going may not find itself in the list any more.
    std::vector<Entry> entries;
    entries.swap(m_entries);
    for (const Entry& e : entries) {
        if (e.dictionary) {
            // Unloading reads the file names in the dictionary, so it has to come before the
            // deletion.
            ResourceCache::Instance().UnloadDictionary(*e.dictionary);
            MemDeleteObject(e.dictionary);
        }
        MemDeleteObject(e.page);
    }
}

void PageManger::Clear()
{
    ClearPages();
    m_values.clear();
}

Page* PageManger::AddPage(Page* page, ResourceDictionary* dictionary)
{
    if (!page) {
        MemDeleteObject(dictionary);
        return nullptr;
    }
    // Nothing is loaded here, yet ClearPages gives back one use of each resource, so the
    // dictionary should already have been loaded once through the cache.
    m_entries.push_back({page, dictionary});
    return page;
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
