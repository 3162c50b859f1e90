// The factory that builds a page's views, plug-ins and widgets from its descriptors, where
// each class is named only by its short name. Here: the creator tables that turn such a
// name into an object, the register of their descriptor properties, and the reading of
// binding texts: "{Path/To/Property}" binds a widget's data property to that model
// plainly, "!{Path}" through a negation, "IntToTextEntry{Path}" through a number-to-text
// converter.
#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "libs/genericlib/ObjectId.h"
#include "libs/genericlib/PropertiesRegister.h"
#include "libs/genericlib/SortedIdMap.h"
#include "libs/genericlib/Singleton.h"
#include "libs/widget/DataRequesterDecorator.h"
#include "platform/engine/String.h"

class CXR_ZFlashFile;

namespace Widgets {
class View;
class Plugin;
class Widget;
} // namespace Widgets

namespace Widgets::Descriptors {

// One creator a class, keyed by the id of the class's short name ("Button", never
// "Widgets::Button"). A creator returns a new object the caller owns, or null.
using ViewCreator = View* (*)(CXR_ZFlashFile* movie, const ZUN::TString& name, View* parent);
using PluginCreator = Plugin* (*)(const char* name, View* owner);
using WidgetCreator = Widget* (*)(const char* name);
using DataViewCreator = DataView::IModel* (*)();

class CPageFactory : public ZUN::TSingleton<CPageFactory> {
public:
    CPageFactory() = default;
    CPageFactory(const CPageFactory&) = delete;
    CPageFactory& operator=(const CPageFactory&) = delete;

    // A second registration under an id replaces the first.
    void RegisterViewFactory(ViewCreator creator, const ZUN::CObjectId& classId);
    void RegisterPluginCreator(PluginCreator creator, const ZUN::CObjectId& classId);
    void RegisterWidgetCreator(WidgetCreator creator, const ZUN::CObjectId& classId);
    void RegisterDataViewFactory(DataViewCreator creator, const ZUN::CObjectId& classId);

    // Null without a creator under the id.
    ViewCreator FindViewCreator(const ZUN::CObjectId& classId) const;
    PluginCreator FindPluginCreator(const ZUN::CObjectId& classId) const;
    WidgetCreator FindWidgetCreator(const ZUN::CObjectId& classId) const;
    DataViewCreator FindDataViewCreator(const ZUN::CObjectId& classId) const;
    size_t GetViewCreatorCount() const { return m_ViewCreators.Count(); }
    size_t GetPluginCreatorCount() const { return m_PluginCreators.Count(); }
    size_t GetWidgetCreatorCount() const { return m_WidgetCreators.Count(); }
    size_t GetDataViewCreatorCount() const { return m_DataViewCreators.Count(); }

    // A new data view of the class, or null (no creator, or no memory).
    DataView::IModel* CreateDataView(const ZUN::CObjectId& classId) const;

    // The setters of the descriptor properties of views, plug-ins and widgets.
    CPropertiesRegister& GetPropertiesRegister() { return m_PropertiesRegister; }
    const CPropertiesRegister& GetPropertiesRegister() const { return m_PropertiesRegister; }

    // `braced` tells whether the text holds a path in braces, `path` the text between the
    // first "{" and the last "}" after it (everything after the "{" when no "}" follows;
    // empty without a "{"). The result is the decorator the text asks for, or null: for a
    // plain path, for a text without a braced path and for a marker that stands after the
    // "{" ("{x}!" binds plainly).
    static std::unique_ptr<DataView::DataRequesterDecorator> ParseBinding(std::string_view text, std::string* path,
                                                                          bool* braced);

private:
    SortedIdMap<ViewCreator> m_ViewCreators;
    SortedIdMap<PluginCreator> m_PluginCreators;
    SortedIdMap<WidgetCreator> m_WidgetCreators;
    SortedIdMap<DataViewCreator> m_DataViewCreators;
    CPropertiesRegister m_PropertiesRegister;
};

} // namespace Widgets::Descriptors
