// The owner of the pages the menu flows show on the ten layer positions. When the flow
// changes state it compares the layers the new view state asks for with those on screen:
// a page that stays at its position is kept and handed to the new state, the others play
// their exit and go, and the new ones are built with their controllers, parameters and
// data packages. It also keeps the pages' shared data views (committed once a frame) and
// passes the controllers' layer messages between layers.
#pragma once
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "fsm/LayerMessage.h"
#include "fsm/LayerRequest.h"
#include "fsm/MenuFSMEventsObserver.h"
#include "libs/genericlib/ObjectId.h"
#include "platform/engine/Variant.h"
#include "libs/genericlib/PrefixMetadataRegistryContext.h"
#include "libs/genericlib/Publisher.h"
#include "libs/genericlib/Singleton.h"
#include "libs/widget/DataViewSource.h"

class CFSMFactory;
class MenuFSM;
class ViewController;

namespace Widgets::Descriptors {
class CPageFactory;
}

namespace Layers {

class ViewLayer;

class LayerManager : public ZUN::TSingleton<LayerManager>,
                     public MenuFSMEventsObserver,
                     public Widgets::Descriptors::IDataViewSource {
public:
    // Where a layer change stands.
    enum LayerState : int32_t {
        kStateIdle = 0, // as 1
        kStateUpdateRequested = 1,
        kStateClosing = 2,
        kStateWaitingToOpen = 3, // every layer that had to go is closed
        kStateOpened = 4,        // the new state's layers are up
    };

    LayerManager();
    // Takes itself back from the page factory it serves, frees its layers and data views.
    ~LayerManager() override;

    // Pages are built by this factory, whose pages bind to the manager's shared data views.
    void ServeDataViews(Widgets::Descriptors::CPageFactory& factory);
    Widgets::Descriptors::CPageFactory* GetPageFactory() const;
    // Controllers are made by this flow factory (null: the process's one, when it exists).
    void SetControllerFactory(CFSMFactory* factory) { m_pControllerFactory = factory; }

    // The shared data view of the class: created through the page factory served the first
    // time it is asked for, then kept (null when the class has no creator).
    Widgets::DataView::IModel* GetOrCreateDataView(const ZUN::CObjectId& classId);
    Widgets::DataView::IModel* GetDataView(const ZUN::CObjectId& classId) override
    {
        return GetOrCreateDataView(classId);
    }
    Widgets::DataView::IModel* FindDataView(const ZUN::CObjectId& classId) const;
    void RemoveDataView(const ZUN::CObjectId& classId);
    size_t GetDataViewCount() const { return m_dataViews.size(); }

    // Back to no machine, no layers (every page, controller and shared data view freed), state 0.
    void Reset();
    // Follows that machine's state changes (one at a time; null follows none).
    void ObserveMachine(MenuFSM* machine);
    // Called by a machine that is going away: the manager stops following it.
    void ForgetMachine(MenuFSM* machine);
    MenuFSM* GetMachine() const { return m_pMachine; }

    // A layer for the request: the pool's layer of the same page at the same position
    // (updated from the request), or a new one; null when none could be made.
    ViewLayer* RequestLayer(const LayerRequest& request);
    // Called every frame by an entering view state; true only on the call that commits.
    bool AdvanceLayerChange(const LayerChangeParams& params);
    void RequestUpdate() { m_iState = kStateUpdateRequested; }
    bool IsWaitingToOpen() const { return m_iState == kStateWaitingToOpen; }
    // Starts closing every current layer; with none there is nothing to wait for: the
    // manager is at once waiting to open, and the answer is false.
    bool CloseAllLayers();
    // True once every layer the last change opened has shown its page; the UI player then
    // takes the movies' input back.
    bool AreOpenedLayersShown();
    // To the named controller only, or to each layer's controller in position order up to
    // the first that opens a dialog with it; the event carries the value.
    void SendEventToLayers(const char* event, ViewController* controller, const ZUN::GVariant& value = ZUN::GVariant());
    // Once a frame: the shared data views commit their changes, closed layers go.
    void UpdateDataViews(float dt);
    // The layers that finished closing leave (state 2 to 3 once all have).
    void FinishClosing();
    // Detaches the current pages' controllers from their owner and dialogs.
    void DetachLayerControllers();
    // Every shown page and each of its views, nested ones included, is locked: its movie's
    // navigation remembered and switched off (a setting made while locked is remembered
    // instead). Unlocking gives each movie back the navigation it had.
    void LockLayerViews();
    void UnlockLayerViews();
    // A layer message to the layers it addresses.
    void DeliverLayerMessage(const LayerMessage& message);
    // A layer's page is gone.
    void OnLayerClosed(ViewLayer* layer);

    int32_t GetState() const { return m_iState; }
    const LayerSet& GetCurrent() const { return m_current; }
    const LayerSet& GetRequested() const { return m_requested; }
    ViewController* GetMainController() const { return m_pMainController; }
    size_t GetPoolSize() const { return m_aPool.size(); }
    size_t GetClosingCount() const { return m_aToClose.size(); }
    // State changes seen since the manager was made.
    uint32_t GetStateChangesSeen() const { return m_uiChanges; }
    // The pages the menus showed, each once in the order it first finished entering, and
    // those that could not be shown with why ("GameMode: its movie ... not opened"), oldest
    // first. A reset keeps them: they are the run's.
    const std::vector<std::string>& GetPagesShown() const { return m_aPagesShown; }
    const std::vector<std::string>& GetPagesFailed() const { return m_aPagesFailed; }
    static constexpr size_t kMaxPagesFailedKept = 256;
    // The pages a layer position showed, in the order they finished entering: a page that
    // comes back is listed again, one kept over a state change is not. The first
    // kMaxLayerPagesKept of each position; none for a position outside 0 to 9.
    const std::vector<std::string>& GetLayerPagesShown(int32_t position) const;
    static constexpr size_t kMaxLayerPagesKept = 256;
    // A layer's page finished entering.
    void NotePageShown(const ViewLayer& layer);

    void OnStateChanged(const char* from, const char* to, const FSMTagArray& fromTags,
                        const FSMTagArray& toTags) override;
    void OnStateEntered(const char* state, const FSMTagArray& tags) override {}
    void OnStateReturned(const char* from, const char* to, const FSMTagArray& toTags,
                         const FSMTagArray& fromTags) override;
    void OnTransitionStarted(const char* current, const char* target, const FSMTagArray& currentTags,
                             const FSMTagArray& targetTags) override {}
    void OnStateExiting(const char* state, const FSMTagArray& tags) override {}
    void OnBackStarted(const char* current, const char* target, const FSMTagArray& currentTags,
                       const FSMTagArray& targetTags) override {}

private:
    CFSMFactory* ControllerFactory() const;
    void SeeState(const char* name);
    void DiffLayerSets();
    void StartClosing(ViewLayer* layer);
    void OpenLayer(ViewLayer* layer, const LayerChangeParams& params);
    void RebindLayer(ViewLayer* layer, const LayerRequest& request, const LayerChangeParams& params);
    ViewController* CreateController(ViewLayer* layer, const LayerChangeParams& params);
    void ApplyFocus(ViewLayer* layer);
    void BindToMain(ViewLayer* layer);
    void UnbindFromMain(ViewLayer* layer);
    void FreeMainController();
    void DestroyLayer(ViewLayer* layer);

    int32_t m_iState = kStateIdle;
    LayerSet m_current;
    LayerSet m_requested;
    ZUN::CXR_MetadataRegistryContext* m_pRegistry = nullptr;
    std::vector<ViewLayer*> m_aPool; // owned
    std::vector<ViewLayer*> m_aToClose;
    std::vector<ViewLayer*> m_aClosed;
    std::vector<std::pair<ViewLayer*, int32_t>> m_aToOpen;
    bool m_bMultipleOpened = false;
    std::vector<std::pair<ViewLayer*, LayerRequest>> m_aKept;
    MenuFSM* m_pMachine = nullptr;
    SubscriberHelper<MenuFSMEventsObserver> m_subscription{this};
    ViewController* m_pMainController = nullptr; // owned
    std::unique_ptr<ZUN::CXR_PrefixMetadataRegistryContext> m_pMainRegistry;
    uint32_t m_uiChanges = 0;
    Widgets::Descriptors::CPageFactory* m_pPageFactory = nullptr;
    CFSMFactory* m_pControllerFactory = nullptr;
    std::map<uint64_t, Widgets::DataView::IModel*> m_dataViews; // owned
    std::vector<std::string> m_aPagesShown;
    std::vector<std::string> m_aPagesFailed;
    std::array<std::vector<std::string>, kLayerCount> m_aLayerPagesShown;
};

} // namespace Layers
