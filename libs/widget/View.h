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
#include "libs/widget/ActionProvider.h"
#include "libs/widget/BaseViewDebugger.h"
#include "libs/widget/DataPropertyTable.h"
#include "libs/widget/DataRequester.h"
#include "libs/widget/ToolkitClassDescriptors.h"
#include "platform/engine/Math.h"
#include "platform/engine/String.h"
#include "platform/engine/Variant.h"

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

class View : public CXR_ZPluginView, public IDataRequester, public IActionProvider {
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

    // Events a view sends of its own.
    static constexpr const char* kViewDisplayedEvent = "VIEW_DISPLAYED";
    static constexpr const char* kFrameLabelReached = "FRAME_LABEL_REACHED";
    static constexpr const char* kFocusChanged = "EVENT_OBJECT_FOCUS_CHANGED";
    // Transitions queued for a pressed button's action.
    static constexpr int32_t kButtonTransitionKind = 60;
    // Views that took the navigation, kept on a page's root.
    static constexpr size_t kNavigationStackRoom = 8;

    // The value of events sent without one: type 2 holding zero. It is not the empty
    // variant, which an event notification reads as "any value".
    static ZUN::GVariant ValuelessVariant() { return ZUN::GVariant::FromInt(0); }

    // Hears a view's life: it is displayed (its movie reached "FRM_NAV_EN"), it is going.
    class LifeTimeObserver {
    public:
        virtual ~LifeTimeObserver() = default;
        virtual void OnViewDisplayed(View* view) {}
        virtual void OnViewDestroyed(View* view) {}
        // Its movie is gone (its exit played out, or it was closed); the view itself stays.
        virtual void OnViewMovieGone(View* view) {}
    };

    // One data event a page passes on to its controller: the texts it was made of (up to
    // two typed values, type name and text), and what they mean: the condition the
    // published value must equal (empty: any value), the name of the event sent and its
    // value (empty: the published value).
    struct EventNotification {
        ZUN::CObjectId event;
        std::string valueType[2];
        std::string value[2];
        int32_t valueCount = 0;
        ZUN::GVariant condition;
        std::string eventName;
        ZUN::GVariant parameter;
    };

    View(CXR_ZFlashFile* movie, const ZUN::TString& name, View* parent);
    // Tells its life-time observers, destroys its widgets, plug-ins and nested views, and
    // closes its movie when the player still has it open.
    ~View() override;
    virtual const ZUN::TypeDescriptor* GetTypeDescriptor() const { return &kType; }

    // The movie is going: the view stays its owner's and only forgets the movie.
    void Release() override;
    // Plug-ins first; "FRM_NAV_EXIT" sends every child view to its exit (closing those that
    // exit by closing; a child movie without the label ends at once), "FRM_NAV_DIS" clears navigation-ended, "FRM_NAV_EN" tells the
    // life-time observers and then the controller ("VIEW_DISPLAYED"); then the base, and
    // the label is published as "FRAME_LABEL_REACHED". Names compare without case.
    int32_t OnFrameLabel(const char* label) override;
    // A page's view waits for its movie's entry label (see CXR_ZView).
    bool ExpectsEntryLabel() const override { return true; }
    // A "BTN_" name whose button has an action queues one transition of that action (kind
    // 60), sends the action to the controller and answers 0; "MOVIEEND" in any case sets
    // navigation-ended; then the child views expecting the name, then the base.
    int32_t OnTransition(CXR_ZTransitionSlot& slot) override;
    // Plug-ins, the base, then "EVENT_OBJECT_FOCUS_CHANGED" with the object's name ("" for
    // none).
    void OnFocusChanged(const CXR_ZPlacedObjRef& focus) override;
    // The page's widgets (and its plug-ins' widgets) first, then the plug-in chain.
    bool OnObjectEvent(CXR_ZPlacedObj* object) override;
    // Every plug-in in order; false as soon as one refuses; then the base.
    bool OnInputPress(const SInputMessage& message) override;
    bool OnInputRelease(const SInputMessage& message) override;

    // The page factory calls it once the view and its children are built: the movie draws
    // the texture of its named 3D world (when the player holds one under the view's
    // wrapper id) in render-target slot 0, then every plug-in is shown. Page classes fill
    // their widgets here and call it.
    virtual void OnShow();
    // The base, then render-target slot 0 is cleared.
    void OnDetach() override;
    // Registers the data properties ("Visible", and "Position": where the movie's stage is
    // placed); view classes add their own.
    virtual void RegisterDataProperties();
    // Binds a registered data property to a model (see DataPropertyTable::Bind).
    bool BindProperty(std::unique_ptr<DataView::DataRequesterDecorator> decorator, const ZUN::CObjectId& property,
                      DataView::IModel* model);
    IDataRequester* FindDataRequester(const ZUN::CObjectId& property) const { return m_oData.Find(property); }

    // Owned from now on (null is ignored). A widget (or a plug-in's widget) whose object the
    // movie placed already binds it at once, with the named objects inside it. A child added
    // under a name already taken replaces the entry only: the one it replaces stays the
    // view's (a replaced widget may still observe a model) until the view goes.
    void AddChildView(View* child);
    // Out of the table (not destroyed), then OnChildViewRemoved.
    void RemoveChildView(View* child);
    // This view and every view below it forget their parents.
    void DetachSubtree();
    virtual void OnChildViewRemoved(View* child) {}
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
    // Parts split at "/": the first by FindWidget, each next among the children of the one
    // found so far; null as soon as one is missing.
    Widget* FindWidgetByPath(std::string_view path) const;
    // A plug-in of this view by name: a direct one first (binary search by name id), else
    // the first found below its plug-ins taken in ascending id order (Plugin::FindPlugin).
    // Null and "" name the unnamed plug-in; allocates nothing.
    Plugin* FindPlugin(const char* name) const;
    // The action of the widget of that name (own widgets, then the plug-ins', then the child
    // views'); null when none is found or its action is empty.
    const char* GetButtonAction(const char* name) const;
    bool ExpectsTransition(const char* name) const;
    const ZUN::CObjectId& GetId() const { return m_oId; }
    bool IsRoot() const { return m_pParent == nullptr; }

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
    // The page data's "Controller/NavigationInputConfig" (a name or an id), when the
    // controller has that member, applied as "NavigationInputBind" is.
    void ApplyNavigationInputConfig(ZUN::CXR_MetadataRegistryContext* context);
    void Set3DPosition(const ZUN::GVector3& v) { m_v3DPosition = v; }
    void Set3DXAxis(const ZUN::GVector3& v) { m_v3DXAxis = v; }
    void Set3DYAxis(const ZUN::GVector3& v) { m_v3DYAxis = v; }
    void Set3DWorldWrapper(const ZUN::CObjectId& id) { m_o3DWorldWrapper = id; }
    void SetDataView(const ZUN::CObjectId& classId) { m_oDataViewClassId = classId; }
    void SetSkinningEnabled(bool on);
    // The event is the first item; three or more give a typed value (second, third), six a
    // second one (fifth, sixth).
    void AddEventNotification(const PropertyStringList32& items);
    // ---- navigation ----
    // The view and every child view: navigation saved and switched off; until resumed,
    // SetNavigationEnabled only replaces the saved setting.
    void SuspendNavigation();
    // The view and every child view: the saved setting back.
    void ResumeNavigation();
    bool IsNavigationSuspended() const { return m_bNavigationSuspended; }
    void SetNavigationEnabledTree(bool enabled);
    // The movie of the view and of each direct child view.
    void SetVisibleTree(bool visible);
    // Holds the navigation of the page's root and its direct children (not those with
    // independent navigation), releases this view's and pushes it on the root's stack.
    void TakeNavigation();
    // Holds the page's navigation as TakeNavigation does; then, with more than one view on
    // the root's stack, pops the top and gives the navigation back to the view now on top.
    void ReleaseNavigation();
    void DisableNavigationTree();
    void SetIndependentNavigation(bool on) { m_bIndependentNavigation = on; }
    bool HasIndependentNavigation() const { return m_bIndependentNavigation; }
    size_t GetNavigationStackSize() const { return m_aNavigationStack.size(); }
    // Set when the movie ended ("MOVIEEND") or an exiting child was closed; "FRM_NAV_DIS"
    // clears it.
    bool IsNavigationEnded() const { return m_bNavigationEnded; }
    // A child view that exits by closing has its movie closed when its parent exits.
    void SetExitByClosing(bool on) { m_bExitByClosing = on; }
    bool IsExitByClosing() const { return m_bExitByClosing; }

    // ---- actions ----
    // "SetVisibleAction", "DisableFocusAction", "EnableFocusAction", "PlayAction",
    // "StopAction", "GoToFrameAction", "GoToLabelAction", "DirectLoadTexture",
    // "DirectLoadTextureLib", "DirectUnloadTexture".
    void RegisterActions() override;
    // The action of that id, or the shared empty action.
    const Action& GetParameterById(const ZUN::CObjectId& id) const override;
    size_t GetActionCount() const { return m_aActions.size(); }

    // ---- what the layer that shows the page gives it ----
    // The page's events go to it and it is updated with the view (not owned; null: none);
    // every child view gets it first.
    void SetController(IActionController* controller);
    // The event with the view's id, unless there is no controller or the player holds.
    void SendEventToController(const char* name, const ZUN::GVariant& value);
    // Runs the event notifications of that data event, in the order they were added.
    void PublishEvent(const ZUN::CObjectId& event, const ZUN::GVariant& value);
    IActionController* GetController() const { return m_pController; }
    // The 3D placement (when the player holds the view's named 3D world: the debugger sees
    // the transform, the Z axis becomes X cross Y, and the movie is drawn on that plane
    // with the world's view and projection), then the controller (when this view is the one
    // stepping it: a controller is stepped once a step however many views it serves), every
    // plug-in and the base.
    void Update(float dt) override;
    // The rows of the 3D placement: X axis, Y axis, Z axis, position.
    const ZUN::GMatrix& Get3DTransform() const { return m_o3DTransform; }
    // Owned; null puts the hook that does nothing back.
    void SetDebugger(std::unique_ptr<BaseViewDebugger> debugger);
    // The state's "ViewParam" table (not owned).
    void SetViewParameters(const NamedParameters* params) { m_pViewParameters = params; }
    const NamedParameters* GetViewParameters() const { return m_pViewParameters; }
    // The render section the page's movie draws in, through the player.
    void SetRenderSection(const ZUN::CObjectId& section);
    const ZUN::CObjectId& GetRenderSection() const { return m_oRenderSection; }
    // The drawing depth among the pages opened together (the layer position, or 0).
    void SetDepth(int32_t depth) { m_iDepth = depth; }
    int32_t GetDepth() const { return m_iDepth; }
    // The page's place among the menu layers of the screen (its layer's position): its movie
    // and those of its nested views draw over the pages of lower places, a page kept from the
    // screen before as well as one opened with it.
    void SetStack(int32_t stack);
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
    // ---- the view as a data requester ----
    // The view observes the model from now on, then OnModelAttached.
    void AttachModel(DataView::IModel* model);
    // Null is ignored; else the view stops observing it, then OnModelDetached.
    void DetachModel(DataView::IModel* model);
    virtual void OnModelAttached(DataView::IModel* model) {}
    virtual void OnModelDetached(DataView::IModel* model) {}
    // A model the view observes changed; nothing consumed by default.
    bool OnModelChanged(DataView::IModel* model) override { return false; }
    // Every child view in order; page classes read their bindings from the context.
    void BindDataRequesters(ZUN::CXR_MetadataRegistryContext* context) override;
    // Once a shared data view is attached: every child view in order; page classes read
    // their page parameters and call it.
    virtual void InitFromParameters();
    // The two layer callbacks: the layer manager sets the objects they reach (not owned;
    // none by default), and whoever holds the view calls them through it.
    class LayerCallback {
    public:
        virtual ~LayerCallback() = default;
        virtual void OnLayerCallback(View* view) = 0;
    };
    void SetLayerCallbacks(LayerCallback* first, LayerCallback* second);
    // Calls the first or second callback object when one is set; false otherwise.
    bool CallLayerCallback(int32_t which);
    // The controller asks the page to read its values again from that context: every
    // child view in order; page classes read their values by path and call it.
    void ReceiveData(ZUN::CXR_MetadataRegistryContext* context) override;
    uint32_t GetDataReceivedCount() const { return m_uiDataReceived; }
    // The page's part of its state's internal package: the same on every child view, then
    // on every plug-in. Page classes act on the state read back and call it.
    virtual void DeclareInternalPackage(ZUN::Metadata::DataPackageClass* package);
    virtual void FillInternalPackage(ZUN::Metadata::DataPackageClass* package);
    virtual void ReadInternalPackage(ZUN::Metadata::DataPackageClass* package);
    // Passed on with their value: every child view, then every plug-in.
    virtual void Notify4(int32_t value);
    virtual void Notify5(int32_t value);

    // ---- placement the layer gives the page, down its nested views ----
    // The view's parameter table, kept by this view and every view below it (not owned).
    void SetParameters(const NamedParameters* params);
    // The layer's offset, kept by this view and every view below it.
    void SetLayerOffset(float x, float y, float z);
    const ZUN::GVector3& GetLayerOffset() const { return m_vLayerOffset; }
    // The transition layer, kept by this view and every view below it and by the
    // transition manager of each one's movie.
    void SetTransitionLayer(int32_t layer);
    int32_t GetTransitionLayer() const { return m_iTransitionLayer; }
    // The texture library of the PC navigation-button icons that pages, dialogs and nav
    // bars load.
    static const char* GetNavigationIconsLibraryName() { return "GfxPak/IconsBtnNavPC.lib"; }

    const ZUN::TString& GetFlashFile() const { return m_szFlashFile; }
    int32_t GetLayerType() const { return m_iLayerType; }
    int32_t GetLayerPosition() const { return m_iLayerPosition; }
    // The setting navigation gets back when resumed.
    bool GetSavedNavigation() const { return m_bSavedNavigation; }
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

protected:
    // A data property of a view class (from its RegisterDataProperties).
    void AddDataProperty(const ZUN::CObjectId& property, std::unique_ptr<IDataRequester> requester)
    {
        m_oData.Add(property, std::move(requester));
    }

private:
    // Whether this view is the one stepping its controller (the first to ask while serving
    // it); the claim goes when the view serves another controller or goes.
    bool TakesControllerStep() const;
    void ReleaseControllerStep();
    bool OnVisibleData(DataView::IModel* model);
    bool OnPositionData(DataView::IModel* model);
    void BindPlacedObjects(Widget& widget);
    void BindPlacedObjects(Plugin& plugin);
    void PlaceMovie(int32_t layer, int32_t position);
    View* GetRoot();
    void HoldNavigation(bool hold);
    void SetActionEntry(const char* name, void (View::*body)(const ActionArguments&));
    void SetVisibleAction(const ActionArguments& arguments);
    void DisableFocusAction(const ActionArguments& arguments);
    void EnableFocusAction(const ActionArguments& arguments);
    void PlayAction(const ActionArguments& arguments);
    void StopAction(const ActionArguments& arguments);
    void GoToFrameAction(const ActionArguments& arguments);
    void GoToLabelAction(const ActionArguments& arguments);
    void DirectLoadTexture(const ActionArguments& arguments);
    void DirectLoadTextureLib(const ActionArguments& arguments);
    void DirectUnloadTexture(const ActionArguments& arguments);
    Widget* ActionTarget(const ActionArguments& arguments) const;

    ZUN::TString m_szName;
    ZUN::CObjectId m_oId;
    View* m_pParent;
    CXR_ZPlayer* m_pPlayer = nullptr;
    std::vector<View*> m_aChildViews;
    std::vector<Plugin*> m_aPlugins;
    std::vector<std::pair<ZUN::CObjectId, Plugin*>> m_aPluginsById; // sorted by id
    std::vector<Widget*> m_aWidgets;
    // Entries replaced by a child of the same name: still the view's until it goes.
    std::vector<View*> m_aReplacedViews;
    std::vector<Plugin*> m_aReplacedPlugins;
    std::vector<Widget*> m_aReplacedWidgets;
    DataView::DataPropertyTable m_oData;
    PublisherHelper<LifeTimeObserver> m_oLifeTime;
    bool m_bShown = false;

    ZUN::TString m_szFlashFile;
    int32_t m_iLayerType = kLayerStandard;
    int32_t m_iLayerPosition = kPositionDefault;
    bool m_bNavigationSuspended = false;
    bool m_bSavedNavigation = true;
    bool m_bNavigationEnded = false;
    bool m_bExitByClosing = false;
    bool m_bIndependentNavigation = false;
    std::vector<View*> m_aNavigationStack;
    std::vector<std::pair<uint64_t, Action>> m_aActions; // by id, sorted
    std::vector<std::string> m_aTextureLibraries;
    std::vector<ZUN::CObjectId> m_aTextureLibrarySets;
    std::vector<std::string> m_aTextures;
    std::vector<ZUN::CObjectId> m_aHeldTextures; // references this view took on textures
    std::vector<ZUN::CObjectId> m_aExpectedTransitions;
    ZUN::CObjectId m_oNavigationInputBind;
    ZUN::GVector3 m_v3DPosition{};
    ZUN::GVector3 m_v3DXAxis{1.0f, 0.0f, 0.0f};
    ZUN::GVector3 m_v3DYAxis{0.0f, 1.0f, 0.0f};
    ZUN::GMatrix m_o3DTransform;
    std::unique_ptr<BaseViewDebugger> m_pDebugger;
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
    ZUN::GVector3 m_vLayerOffset{};
    LayerCallback* m_aLayerCallbacks[2] = {nullptr, nullptr};
    int32_t m_iTransitionLayer = 0;
};

} // namespace Widgets
