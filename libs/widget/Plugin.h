// A plug-in of a page built from descriptors: a named piece of page behaviour that owns
// its own plug-ins and widgets, names the values it saves, and may be fed by data-view
// models. Menu bars, switches and tables derive.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "libs/genericlib/ObjectId.h"
#include "libs/genericlib/PropertyValueList.h"
#include "libs/widget/DataPropertyTable.h"
#include "libs/widget/ToolkitClassDescriptors.h"
#include "platform/engine/String.h"

class CXR_ZPlacedObj;
class CXR_ZPlacedObjRef;
struct CXR_ZTransitionSlot;
struct SInputMessage;

namespace ZUN::Metadata {
class DataPackageClass;
}

namespace Widgets {

class View;
class Widget;

class Plugin {
public:
    static constexpr const ZUN::TypeDescriptor& kType = kPluginTypeDescriptor;
    // Descriptor properties reach every plug-in class through this class.
    using PropertyRoot = Plugin;

    Plugin(const char* name, View* owner);
    // Destroys its widgets and plug-ins.
    virtual ~Plugin();
    Plugin(const Plugin&) = delete;
    Plugin& operator=(const Plugin&) = delete;
    virtual const ZUN::TypeDescriptor* GetTypeDescriptor() const { return &kType; }

    // Owned from now on (null is ignored). The lookup table keeps one plug-in per name: a
    // later one of the same name takes the entry (both stay owned).
    void AddPlugin(Plugin* plugin);
    void AddWidget(Widget* widget);
    size_t GetPluginCount() const { return m_aPlugins.size(); }
    Plugin* GetPlugin(size_t i) const { return m_aPlugins[i]; }
    // A plug-in below this one by name id: a direct one first, else the first found in the
    // subtrees of its plug-ins taken in ascending id order (depth first). Allocates nothing.
    Plugin* FindPlugin(const ZUN::CObjectId& id) const;
    // The same by name (null and "" are the unnamed plug-in's).
    Plugin* FindPlugin(const char* name) const;
    const ZUN::CObjectId& GetId() const { return m_oId; }
    size_t GetWidgetCount() const { return m_aWidgets.size(); }
    Widget* GetWidget(size_t i) const { return m_aWidgets[i]; }
    // A widget of this plug-in by name: its own widgets first, then their children (depth
    // first), then the widgets of its plug-ins in the order added; null when none.
    Widget* FindChildByName(const char* name) const;
    // A named movie object offered to its widgets, then to its plug-ins; true when taken.
    virtual bool OfferObject(CXR_ZPlacedObj* object);

    // Registers the data properties ("Visible"); plug-in classes add their own.
    virtual void RegisterDataProperties();
    bool BindProperty(std::unique_ptr<DataView::DataRequesterDecorator> decorator, const ZUN::CObjectId& property,
                      DataView::IModel* model);
    IDataRequester* FindDataRequester(const ZUN::CObjectId& property) const { return m_oData.Find(property); }

    // What its view hears from the movie, passed on first (nothing by default).
    virtual void OnFrameLabel(const char* label) {}
    virtual void Update(float dt) {}
    virtual void OnShow() {}
    virtual void OnFocusChanged(const CXR_ZPlacedObjRef& focus) {}
    // A transition of its view's movie: its plug-ins in order, the first answer other than
    // -1; else -1 (not handled).
    virtual int32_t OnTransition(CXR_ZTransitionSlot& slot);
    // Input reaching its view's movie; false refuses it (the view then answers false).
    virtual bool OnInputPress(const SInputMessage& message) { return true; }
    virtual bool OnInputRelease(const SInputMessage& message) { return true; }
    // Its part of its view state's internal package: declared, filled, read back when the
    // state is entered again (nothing by default).
    virtual void DeclareInternalPackage(ZUN::Metadata::DataPackageClass* package) {}
    virtual void FillInternalPackage(ZUN::Metadata::DataPackageClass* package) {}
    virtual void ReadInternalPackage(ZUN::Metadata::DataPackageClass* package) {}
    // Two notifications a view passes on with one value (nothing by default).
    virtual void Notify4(int32_t value) {}
    virtual void Notify5(int32_t value) {}

    // Passed on to its plug-ins; its widgets are shown or hidden.
    virtual void SetVisible(bool visible);
    // Replaces the names of the values it saves.
    void SetSaveData(const PropertyStringList32& names);

    const ZUN::TString& GetName() const { return m_szName; }
    View* GetOwner() const { return m_pOwner; }
    bool IsVisible() const { return m_bVisible; }
    const std::vector<std::string>& GetSaveDataNames() const { return m_aSaveData; }

protected:
    // A data property of a plug-in class (from its RegisterDataProperties).
    void AddDataProperty(const ZUN::CObjectId& property, std::unique_ptr<IDataRequester> requester)
    {
        m_oData.Add(property, std::move(requester));
    }

private:
    bool OnVisibleData(DataView::IModel* model);

    ZUN::TString m_szName;
    ZUN::CObjectId m_oId;
    View* m_pOwner;
    std::vector<Plugin*> m_aPlugins;
    std::vector<std::pair<ZUN::CObjectId, Plugin*>> m_aPluginsById; // sorted by id
    std::vector<Widget*> m_aWidgets;
    std::vector<std::string> m_aSaveData;
    DataView::DataPropertyTable m_oData;
    bool m_bVisible = true;
};

// The sorted (name id -> plug-in) tables of views and plug-ins: enter (replacing the entry
// of the same id) and binary-search.
void PutPluginById(std::vector<std::pair<ZUN::CObjectId, Plugin*>>& table, Plugin* plugin);
Plugin* FindPluginById(const std::vector<std::pair<ZUN::CObjectId, Plugin*>>& table, const ZUN::CObjectId& id);

} // namespace Widgets
