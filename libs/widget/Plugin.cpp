// A plug-in of a page built from descriptors.
#include "libs/widget/Plugin.h"

#include <algorithm>

#include "libs/genericlib/Memory.h"
#include "libs/widget/DataRequesterFunctor.h"
#include "libs/widget/TryGetValue.h"
#include "libs/widget/Widget.h"

namespace Widgets {

// Keeps the table sorted by id with one entry an id: lower_bound finds the slot, where an equal id
// has its pointer overwritten and a new one is inserted. Both this search and FindPluginById
// depend on that order, so an entry simply appended could make lookups miss.
void PutPluginById(std::vector<std::pair<ZUN::CObjectId, Plugin*>>& table, Plugin* plugin)
{
    const ZUN::CObjectId& id = plugin->GetId();
    auto at = std::lower_bound(table.begin(), table.end(), id,
                               [](const auto& e, const ZUN::CObjectId& k) { return e.first.IsLess(k); });
    if (at != table.end() && at->first.IsEqual(id)) at->second = plugin;
    else table.insert(at, {id, plugin});
}

Plugin* FindPluginById(const std::vector<std::pair<ZUN::CObjectId, Plugin*>>& table, const ZUN::CObjectId& id)
{
    auto at = std::lower_bound(table.begin(), table.end(), id,
                               [](const auto& e, const ZUN::CObjectId& k) { return e.first.IsLess(k); });
    return at != table.end() && at->first.IsEqual(id) ? at->second : nullptr;
}

// A null and an empty name both give the id built from null, the same one the lookups by name
// build, so an unnamed plug-in still matches an empty search.
Plugin::Plugin(const char* name, View* owner)
    : m_szName(name ? name : ""), m_oId(name && name[0] ? name : nullptr), m_pOwner(owner)
{
}

Plugin::~Plugin()
{
    // Children are owned and go in reverse order of adding, widgets before nested plug-ins. The
    // table by id holds the same plug-in pointers and must not free them again.
    for (auto it = m_aWidgets.rbegin(); it != m_aWidgets.rend(); ++it) MemDeleteObject(*it);
    for (auto it = m_aPlugins.rbegin(); it != m_aPlugins.rend(); ++it) MemDeleteObject(*it);
}

void Plugin::AddPlugin(Plugin* plugin)
{
    if (!plugin) return;
    m_aPlugins.push_back(plugin);
    // With two plug-ins of one id, both stay in the owning list and get visibility and
    // transitions, but the table keeps just the later one.
    PutPluginById(m_aPluginsById, plugin);
}

Plugin* Plugin::FindPlugin(const ZUN::CObjectId& id) const
{
    // A direct child wins over a deeper one of the same id. The descent then goes depth first in
    // id order, not in order of adding.
    if (Plugin* direct = FindPluginById(m_aPluginsById, id)) return direct;
    for (const auto& entry : m_aPluginsById)
        if (Plugin* found = entry.second->FindPlugin(id)) return found;
    return nullptr;
}

Plugin* Plugin::FindPlugin(const char* name) const
{
    return FindPlugin(ZUN::CObjectId(name && name[0] ? name : nullptr));
}

void Plugin::AddWidget(Widget* widget)
{
    if (widget) m_aWidgets.push_back(widget);
}

Widget* Plugin::FindChildByName(const char* name) const
{
    const ZUN::CObjectId id(name && name[0] ? name : nullptr);
    // Nearest first: own widgets, then those inside them, then nested plug-ins. A direct widget is
    // thus found even when an earlier sibling contains one of the same name.
    for (Widget* widget : m_aWidgets)
        if (widget->GetId().IsEqual(id)) return widget;
    for (Widget* widget : m_aWidgets)
        if (Widget* found = widget->FindChild(id)) return found;
    for (Plugin* plugin : m_aPlugins)
        if (Widget* found = plugin->FindChildByName(name)) return found;
    return nullptr;
}

bool Plugin::OfferObject(CXR_ZPlacedObj* object)
{
    // The first widget to accept the object ends the search, so order of adding decides between
    // two that would match.
    for (Widget* widget : m_aWidgets)
        if (widget->Attach(object)) return true;
    for (Plugin* plugin : m_aPlugins)
        if (plugin->OfferObject(object)) return true;
    return false;
}

void Plugin::RegisterDataProperties()
{
    m_oData.Add(ZUN::CObjectId("Visible"),
                std::make_unique<DataView::DataRequesterFunctor<Plugin>>(this, &Plugin::OnVisibleData));
}

bool Plugin::OnVisibleData(DataView::IModel* model)
{
    // A model that yields no bool leaves the visibility unchanged; the result is false either way.
    bool value = false;
    if (DataView::TryGetValue(model, &value)) SetVisible(value);
    return false;
}

bool Plugin::BindProperty(std::unique_ptr<DataView::DataRequesterDecorator> decorator,
                          const ZUN::CObjectId& property, DataView::IModel* model)
{
    return m_oData.Bind(std::move(decorator), property, model);
}

void Plugin::SetVisible(bool visible)
{
    // The flag overwrites that of every descendant plug-in, so hiding and showing a parent also
    // shows a child that had been hidden on its own.
    m_bVisible = visible;
    for (Plugin* plugin : m_aPlugins) plugin->SetVisible(visible);
    for (Widget* widget : m_aWidgets) widget->SetVisible(visible);
}

int32_t Plugin::OnTransition(CXR_ZTransitionSlot& slot)
{
    for (Plugin* plugin : m_aPlugins) {
        const int32_t result = plugin->OnTransition(slot);
        // -1 means no answer: the first nested plug-in returning anything else, 0 included,
        // settles the transition and later ones are not asked.
        if (result != -1) return result;
    }
    return -1;
}

void Plugin::SetSaveData(const PropertyStringList32& names)
{
    // A second call replaces the earlier names instead of adding to them.
    m_aSaveData.clear();
    for (const auto& name : names) m_aSaveData.emplace_back(name.view());
}

} // namespace Widgets
