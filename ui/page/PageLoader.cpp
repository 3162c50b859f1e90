#include "ui/page/PageLoader.h"

#include <unordered_set>

#include "libs/genericlib/Memory.h"
#include "libs/xmllib/XmlMetadataSerializer.h"
#include "ui/page/Container.h"
#include "ui/page/MetaContainer.h"
#include "ui/page/Page.h"
#include "ui/page/PageBehaviour.h"
#include "ui/page/ResourceDictionary.h"
#include "ui/page/WidgetBehaviour.h"

namespace UI {

namespace {

// Walks the owned objects once; a slot that reaches an object already met is emptied.
class TreeCheck {
public:
    bool Take(void* object)
    {
        if (!object) return true;
        return m_seen.insert(object).second;
    }
    template <typename T>
    void Slot(T*& slot)
    {
        if (!slot) return;
        if (!Take(slot)) {
            slot = nullptr;
            ++m_cut;
            return;
        }
        Visit(slot);
    }
    template <typename T>
    void Slots(ZUN::CGrowableArray<T*>& slots)
    {
        for (T*& slot : slots) Slot(slot);
    }
    size_t GetCutCount() const { return m_cut; }

private:
    void Visit(Widget* widget)
    {
        Slots(widget->Behaviours);
        if (auto* container = dynamic_cast<Container*>(widget)) {
            Slot(container->LayoutObject);
            Slots(container->Children);
        }
        if (auto* meta = dynamic_cast<MetaContainer*>(widget)) Slot(meta->Template);
    }
    void Visit(Layout*) {}
    void Visit(WidgetBehaviour*) {}
    void Visit(PageBehaviour*) {}

    std::unordered_set<void*> m_seen;
    size_t m_cut = 0;
};

// Removes the empty slots a cut left in the arrays the page walks.
template <typename T>
void Compact(ZUN::CGrowableArray<T*>& slots)
{
    for (size_t i = slots.Count(); i-- > 0;)
        if (!slots[i]) slots.RemoveAt(i);
}

void CompactWidget(Widget* widget)
{
    if (!widget) return;
    Compact(widget->Behaviours);
    if (auto* container = dynamic_cast<Container*>(widget)) {
        Compact(container->Children);
        for (Widget* child : container->Children) CompactWidget(child);
    }
    if (auto* meta = dynamic_cast<MetaContainer*>(widget)) CompactWidget(meta->Template);
}

} // namespace

bool PageLoader::MakeTree(Page& page, std::string* error)
{
    TreeCheck check;
    check.Take(&page);
    check.Slot(page.RootWidget);
    check.Slots(page.Behaviours);
    Compact(page.Behaviours);
    CompactWidget(page.RootWidget);
    if (check.GetCutCount() == 0) return true;
    if (error)
        *error = std::to_string(check.GetCutCount()) +
                 " reference(s) name an object that already belongs to another part of the page";
    return false;
}

Page* PageLoader::LoadPage(const char* fileName, std::string* error)
{
    XmlMetadataSerializer loader;
    auto* page = static_cast<Page*>(loader.LoadObject(fileName, Page::GetMetaClass()));
    if (!page) {
        if (error)
            *error = std::string(fileName ? fileName : "") + ": " +
                     (loader.GetError().empty() ? std::string("not a page document") : loader.GetError());
        return nullptr;
    }
    std::string why;
    if (!MakeTree(*page, &why)) {
        if (error) *error = std::string(fileName) + ": " + why;
        MemDeleteObject(page);
        return nullptr;
    }
    return page;
}

ResourceDictionary* PageLoader::LoadDictionary(const char* fileName, std::string* error)
{
    XmlMetadataSerializer loader;
    auto* dictionary =
        static_cast<ResourceDictionary*>(loader.LoadObject(fileName, ResourceDictionary::GetMetaClass()));
    if (!dictionary && error)
        *error = std::string(fileName ? fileName : "") + ": " +
                 (loader.GetError().empty() ? std::string("not a resource dictionary") : loader.GetError());
    return dictionary;
}

} // namespace UI
