// The view of a page built from descriptors: it sits on the page's movie as the movie's
// view, owns the page's nested views, plug-ins and widgets, hands the movie's named objects
// to its widgets so they bind, and keeps what the page's descriptor set on it (its movie's
// layer and position, textures it asks for, the class of its data view ...). Observers of
// its life time hear when its movie's navigation comes on and when it goes.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "libs/genericlib/ObjectId.h"
#include "libs/genericlib/PropertyValueList.h"
#include "libs/genericlib/Publisher.h"
#include "libs/plixplayer/PluginView.h"
#include "libs/widget/DataPropertyTable.h"
#include "libs/widget/ToolkitClassDescriptors.h"
#include "platform/engine/Math.h"
#include "platform/engine/String.h"

class CXR_ZPlayer;
class CXR_ZDefaultTransitionBehaviour;

namespace ZUN {
class CXR_MetadataRegistryContext;
namespace Metadata {
class DataPackageClass;
}
} // namespace ZUN

namespace Widgets {

class IActionController;
class NamedParameters;
class Plugin;
class Widget;

class View : public CXR_ZPluginView {
public:
    static constexpr const ZUN::TypeDescriptor& kType = kViewTypeDescriptor;
    // Descriptor properties reach every view class through this class.
    using PropertyRoot = View;

    // Layer types and positions of a page's movie, as its descriptor names them.
    enum LayerType : int32_t {
        kLayerAlwaysOnBackground = 0,
        kLayerStandard = 1,
        kLayerAlwaysOnTop = 2,
        kLayerDialog = 3,
        kLayerSystem = 4,
    };
    static constexpr int32_t kPositionBottom = 0;
    static constexpr int32_t kPositionDefault = 1;
    static constexpr int32_t kPositionTop = 9;

    // Hears a view's life: its movie's navigation came on ("FRM_NAV_EN"), it is going.
    class LifeTimeObserver {
    public:
        virtual ~LifeTimeObserver() = default;
        virtual void OnViewNavigationEnabled(View* view) {}
        virtual void OnViewDestroyed(View* view) {}
        // Its movie is gone (its exit played out, or it was closed); the view itself stays.
        virtual void OnViewMovieGone(View* view) {}
    };

    // One event a page asks to be told of, with up to two typed values (type name, text).
    struct EventNotification {
        ZUN::CObjectId event;
        std::string valueType[2];
        std::string value[2];
        int32_t valueCount = 0;
    };

    View(CXR_ZFlashFile* movie, const ZUN::TString& name, View* parent);
    // Tells its life-time observers, destroys its widgets, plug-ins and nested views, and
    // closes its movie when the player still has it open.
    ~View() override;
    virtual const ZUN::TypeDescriptor* GetTypeDescriptor() const { return &kType; }

    // The movie is going: the view stays its owner's and only forgets the movie.
    void Release() override;
    int32_t OnFrameLabel(const char* label) override;
    // The page's widgets (and its plug-ins' widgets) first, then the plug-in chain.
    bool OnObjectEvent(CXR_ZPlacedObj* object) override;

    // The page factory calls it once the view and its children are built.
    virtual void OnShow() { m_bShown = true; }
    // Registers the data properties ("Visible", and "Position": where the movie's stage is
    // placed); view classes add their own.
    virtual void RegisterDataProperties();
    // Binds a registered data property to a model (see DataPropertyTable::Bind).
    bool BindProperty(std::unique_ptr<DataView::DataRequesterDecorator> decorator, const ZUN::CObjectId& property,
                      DataView::IModel* model);
    IDataRequester* FindDataRequester(const ZUN::CObjectId& property) const { return m_oData.Find(property); }

    // Owned from now on (null is ignored). A widget (or a plug-in's widget) whose object the
    // movie placed already binds it at once, with the named objects inside it.
    void AddChildView(View* child);
    using CXR_ZPluginView::AddPlugin;
    void AddPlugin(Plugin* plugin);
    void AddWidget(Widget* widget);
    size_t GetChildViewCount() const { return m_aChildViews.size(); }
    View* GetChildView(size_t i) const { return m_aChildViews[i]; }
    size_t GetPluginCount() const { return m_aPlugins.size(); }
    Plugin* GetPlugin(size_t i) const { return m_aPlugins[i]; }
    size_t GetWidgetCount() const { return m_aWidgets.size(); }
    Widget* GetWidget(size_t i) const { return m_aWidgets[i]; }
    // A widget of this view by name: its own widgets first, then their children.
    Widget* FindWidget(const char* name) const;

    void SetPlayer(CXR_ZPlayer* player) { m_pPlayer = player; }
    CXR_ZPlayer* GetPlayer() const { return m_pPlayer; }
    const ZUN::TString& GetName() const { return m_szName; }
    View* GetParentView() const { return m_pParent; }
    bool IsShown() const { return m_bShown; }
    PublisherHelper<LifeTimeObserver>& GetLifeTimePublisher() { return m_oLifeTime; }

    // "always_on_background" 0, "standard" 1, "always_on_top" 2, "dialog" 3, "system" 4,
    // anything else 1; "bottom" 0, "default" 1, "top" 9, anything else 1 (case counts).
    static int32_t LayerTypeFromText(std::string_view text);
    static int32_t LayerPositionFromText(std::string_view text);

    // The descriptor's setters.
    void SetFlashFile(const ZUN::TString& file) { m_szFlashFile = file; }
    // Empty text is ignored; the movie is placed again with the new type and its position.
    void SetLayerType(const ZUN::TString& text);
    // Empty text is ignored; the movie and its nested views' movies move to the position,
    // each keeping its layer type.
    void SetLayerPosition(const ZUN::TString& text);
    void SetBackgroundVisible(bool visible);
    void SetNavigationEnabled(bool enabled);
    void SetVisible(bool visible);
    // Each name once (case-insensitive; sets by id), loaded at once through the player's UI
    // texture manager when the view has a player; a texture file's reference is the view's
    // until it goes.
    void AddTextureLibrary(const ZUN::TString& library);
    void AddTextureLibrarySet(const ZUN::TString& set);
    void AddTexture(const ZUN::TString& texture);
    void AddExpectedTransitions(const PropertyStringList32& names);
    void SetNavigationInputBind(const ZUN::CObjectId& binding);
    void Set3DPosition(const ZUN::GVector3& v) { m_v3DPosition = v; }
    void Set3DXAxis(const ZUN::GVector3& v) { m_v3DXAxis = v; }
    void Set3DYAxis(const ZUN::GVector3& v) { m_v3DYAxis = v; }
    void Set3DWorldWrapper(const ZUN::CObjectId& id) { m_o3DWorldWrapper = id; }
    void SetDataView(const ZUN::CObjectId& classId) { m_oDataViewClassId = classId; }
    void SetSkinningEnabled(bool on);
    // The event is the first item; three or more give a typed value (second, third), six a
    // second one (fifth, sixth).
    void AddEventNotification(const PropertyStringList32& items);
    // Navigation changes wait (SetNavigationEnabled stores them) while deferred.
    void SetDeferNavigation(bool defer) { m_bDeferNavigation = defer; }

    // ---- what the layer that shows the page gives it ----
    // The page's events go to it and it is updated with the view (not owned; null: none).
    void SetController(IActionController* controller) { m_pController = controller; }
    IActionController* GetController() const { return m_pController; }
    void Update(float dt) override;
    // The state's "ViewParam" table (not owned).
    void SetViewParameters(const NamedParameters* params) { m_pViewParameters = params; }
    const NamedParameters* GetViewParameters() const { return m_pViewParameters; }
    // The render section the page's movie draws in, through the player.
    void SetRenderSection(const ZUN::CObjectId& section);
    const ZUN::CObjectId& GetRenderSection() const { return m_oRenderSection; }
    // The drawing depth among the pages opened together (the layer position, or 0).
    void SetDepth(int32_t depth) { m_iDepth = depth; }
    int32_t GetDepth() const { return m_iDepth; }
    // The menu flow's transition object, for this view and its nested views.
    void SetMenuContext(CXR_ZDefaultTransitionBehaviour* context);
    CXR_ZDefaultTransitionBehaviour* GetMenuContext() const { return m_pMenuContext; }
    // What the page calls to stop and restore every page's navigation around its own moves.
    void SetNavigationCallbacks(std::function<void()> suspend, std::function<void()> restore);
    void SuspendAllNavigation() const;
    void RestoreAllNavigation() const;
    bool IsNavigationEnabled() const;
    // The movie's navigation loses its focus.
    void ClearNavigationFocus();
    // The controller asks the page to read its values again from that context.
    virtual void ReceiveData(ZUN::CXR_MetadataRegistryContext* context) { ++m_uiDataReceived; }
    uint32_t GetDataReceivedCount() const { return m_uiDataReceived; }
    // The page's own part of its state's internal package (nothing by default).
    virtual void DeclareInternalPackage(ZUN::Metadata::DataPackageClass* package) {}
    virtual void FillInternalPackage(ZUN::Metadata::DataPackageClass* package) {}
    virtual void ReadInternalPackage(ZUN::Metadata::DataPackageClass* package) {}

    const ZUN::TString& GetFlashFile() const { return m_szFlashFile; }
    int32_t GetLayerType() const { return m_iLayerType; }
    int32_t GetLayerPosition() const { return m_iLayerPosition; }
    bool GetPendingNavigation() const { return m_bPendingNavigation; }
    const std::vector<std::string>& GetTextureLibraries() const { return m_aTextureLibraries; }
    const std::vector<ZUN::CObjectId>& GetTextureLibrarySets() const { return m_aTextureLibrarySets; }
    const std::vector<std::string>& GetTextures() const { return m_aTextures; }
    const std::vector<ZUN::CObjectId>& GetExpectedTransitions() const { return m_aExpectedTransitions; }
    const ZUN::CObjectId& GetNavigationInputBind() const { return m_oNavigationInputBind; }
    const ZUN::GVector3& Get3DPosition() const { return m_v3DPosition; }
    const ZUN::GVector3& Get3DXAxis() const { return m_v3DXAxis; }
    const ZUN::GVector3& Get3DYAxis() const { return m_v3DYAxis; }
    const ZUN::CObjectId& Get3DWorldWrapper() const { return m_o3DWorldWrapper; }
    const ZUN::CObjectId& GetDataViewClassId() const { return m_oDataViewClassId; }
    const std::vector<EventNotification>& GetEventNotifications() const { return m_aEventNotifications; }

private:
    bool OnVisibleData(DataView::IModel* model);
    bool OnPositionData(DataView::IModel* model);
    void BindPlacedObjects(Widget& widget);
    void BindPlacedObjects(Plugin& plugin);
    void PlaceMovie(int32_t layer, int32_t position);

    ZUN::TString m_szName;
    View* m_pParent;
    CXR_ZPlayer* m_pPlayer = nullptr;
    std::vector<View*> m_aChildViews;
    std::vector<Plugin*> m_aPlugins;
    std::vector<Widget*> m_aWidgets;
    DataView::DataPropertyTable m_oData;
    PublisherHelper<LifeTimeObserver> m_oLifeTime;
    bool m_bShown = false;

    ZUN::TString m_szFlashFile;
    int32_t m_iLayerType = kLayerStandard;
    int32_t m_iLayerPosition = kPositionDefault;
    bool m_bDeferNavigation = false;
    bool m_bPendingNavigation = true;
    std::vector<std::string> m_aTextureLibraries;
    std::vector<ZUN::CObjectId> m_aTextureLibrarySets;
    std::vector<std::string> m_aTextures;
    std::vector<ZUN::CObjectId> m_aHeldTextures; // references this view took on textures
    std::vector<ZUN::CObjectId> m_aExpectedTransitions;
    ZUN::CObjectId m_oNavigationInputBind;
    ZUN::GVector3 m_v3DPosition{};
    ZUN::GVector3 m_v3DXAxis{};
    ZUN::GVector3 m_v3DYAxis{};
    ZUN::CObjectId m_o3DWorldWrapper;
    ZUN::CObjectId m_oDataViewClassId;
    std::vector<EventNotification> m_aEventNotifications;

    IActionController* m_pController = nullptr;
    const NamedParameters* m_pViewParameters = nullptr;
    ZUN::CObjectId m_oRenderSection;
    int32_t m_iDepth = 0;
    CXR_ZDefaultTransitionBehaviour* m_pMenuContext = nullptr;
    std::function<void()> m_fnSuspendNavigation;
    std::function<void()> m_fnRestoreNavigation;
    uint32_t m_uiDataReceived = 0;
};

} // namespace Widgets
