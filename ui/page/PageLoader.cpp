#include "ui/page/PageLoader.h"

#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

#include "libs/genericlib/Memory.h"
#include "libs/xmllib/XmlMetadataSerializer.h"
#include "ui/page/Container.h"
#include "ui/page/Layout.h"
#include "ui/page/MetaContainer.h"
#include "ui/page/Page.h"
#include "ui/page/PageBehaviour.h"
#include "ui/page/ResourceDictionary.h"
#include "ui/page/WidgetBehaviour.h"

namespace UI {

namespace {

// Deeper trees are refused: binding, drawing and deleting a page walk it recursively.
constexpr int kMaxWidgetDepth = 256;

// Walks the owned objects once, without recursion; a slot that reaches an object already
// met is emptied (another slot owns it).
class TreeCheck {
public:
    explicit TreeCheck(Page& page)
    {
        m_seen.insert(&page);
        Leaves(page.Behaviours);
        if (Keep(page.RootWidget)) m_pending.push_back({page.RootWidget, 1});
        while (!m_pending.empty()) {
            const auto [widget, depth] = m_pending.back();
            m_pending.pop_back();
            if (depth > kMaxWidgetDepth) m_tooDeep = true;
            Leaves(widget->Behaviours);
            if (auto* container = dynamic_cast<Container*>(widget)) {
                Keep(container->LayoutObject);
                for (Widget*& child : container->Children)
                    if (Keep(child)) m_pending.push_back({child, depth + 1});
            }
            if (auto* meta = dynamic_cast<MetaContainer*>(widget))
                if (Keep(meta->Template)) m_pending.push_back({meta->Template, depth + 1});
        }
    }
    size_t GetCutCount() const { return m_cut; }
    bool IsTooDeep() const { return m_tooDeep; }

private:
    // False when the slot is empty or was emptied.
    template <typename T>
    bool Keep(T*& slot)
    {
        if (!slot) return false;
        if (m_seen.insert(slot).second) return true;
        slot = nullptr;
        ++m_cut;
        return false;
    }
    template <typename T>
    void Leaves(ZUN::CGrowableArray<T*>& slots)
    {
        for (T*& slot : slots) Keep(slot);
        for (size_t i = slots.Count(); i-- > 0;)
            if (!slots[i]) slots.RemoveAt(i);
    }

    std::unordered_set<void*> m_seen;
    std::vector<std::pair<Widget*, int>> m_pending;
    size_t m_cut = 0;
    bool m_tooDeep = false;
};

// Deletes a page whose tree may be too deep to delete recursively: every widget is taken
// out of its owner first and deleted on its own.
void Dismantle(Page* page)
{
    std::vector<Widget*> widgets;
    if (page->RootWidget) widgets.push_back(page->RootWidget);
    page->RootWidget = nullptr;
    for (size_t i = 0; i < widgets.size(); ++i) {
        Widget* widget = widgets[i];
        if (auto* meta = dynamic_cast<MetaContainer*>(widget)) {
            if (meta->Template) widgets.push_back(meta->Template);
            meta->Template = nullptr;
        }
        if (auto* container = dynamic_cast<Container*>(widget)) {
            for (Widget* child : container->Children)
                if (child) widgets.push_back(child);
            container->Children.Clear();
        }
    }
    for (Widget* widget : widgets) MemDeleteObject(widget);
    MemDeleteObject(page);
}

// The members through which a page owns its parts are the ones the tree walk above follows;
// every other pointer member of a page, widget, layout or behaviour (a page's handle on a
// widget of its own tree, a target object) only refers to something owned elsewhere.
bool OwnsWhatItHolds(const ZUN::Metadata::Class* level, const ZUN::Metadata::Property& property)
{
    const ZUN::Metadata::Class* root = level;
    while (root->GetParent()) root = root->GetParent();
    const bool inPage = root == Page::GetMetaClass() || root == Widget::GetMetaClass() ||
                        root == Layout::GetMetaClass() || root == PageBehaviour::GetMetaClass() ||
                        root == WidgetBehaviour::GetMetaClass();
    // Parts of other kinds (the input items) keep their own rules.
    if (!inPage) return true;
    const std::string_view name = property.szName;
    if (level == Page::GetMetaClass()) return name == "Widget" || name == "InputItems" || name == "Behaviours";
    if (level == Widget::GetMetaClass()) return name == "Behaviours";
    if (level == Container::GetMetaClass()) return name == "Widget" || name == "Layout";
    if (level == MetaContainer::GetMetaClass()) return name == "Template";
    return false;
}

} // namespace

bool PageLoader::MakeTree(Page& page, std::string* error)
{
    const TreeCheck check(page);
    if (check.GetCutCount() == 0 && !check.IsTooDeep()) return true;
    if (error) {
        if (check.GetCutCount())
            *error = std::to_string(check.GetCutCount()) +
                     " reference(s) name an object that already belongs to another part of the page";
        else
            *error = "widgets nest more than " + std::to_string(kMaxWidgetDepth) + " deep";
    }
    return false;
}

Page* PageLoader::LoadPage(const char* fileName, std::string* error)
{
    XmlMetadataSerializer loader;
    loader.SetOwnershipRule(&OwnsWhatItHolds);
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
        Dismantle(page);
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
