/*
 * Moves a menu from the layers of one state to those of the next, over several calls. A state
 * notice fills m_requested; AdvanceLayerChange compares it with m_current and starts the exits of
 * the layers that go. Once UpdateDataViews has found them all closed, a later call opens the new
 * pages, rebinds the kept ones and makes the requested set current. The layers live in m_aPool,
 * and the sets and working lists hold bare pointers to them, so a pointer has to leave those
 * before its layer is freed.
 */
#include "fsm/LayerManager.h"

#include <algorithm>
#include <cstring>

#include "fsm/FSMFactory.h"
#include "fsm/LayeredViewState.h"
#include "fsm/MenuFSM.h"
#include "fsm/ViewController.h"
#include "fsm/ViewLayer.h"
#include "fsm/ViewState.h"
#include "libs/genericlib/Memory.h"
#include "libs/genericlib/MetadataRegistryContext.h"
#include "libs/genericlib/ReportSink.h"
#include "libs/plixplayer/Player.h"
#include "libs/widget/Model.h"
#include "libs/widget/PageFactory.h"

namespace Layers {

namespace {
const ZUN::GVariant g_noValue;
const ZUN::CObjectId g_noSender;

// Removes every occurrence of the pointer; the object itself is not freed.
template <typename T>
void Erase(std::vector<T*>& list, const T* item)
{
    list.erase(std::remove(list.begin(), list.end(), item), list.end());
}
} // namespace

LayerManager::LayerManager()
{
    // Room for a full change of ten layers, so that changes do not grow the lists.
    m_aPool.reserve(2 * kLayerCount + 2);
    m_aToClose.reserve(kLayerCount);
    m_aClosed.reserve(kLayerCount);
    m_aToOpen.reserve(kLayerCount);
    m_aKept.reserve(kLayerCount);
    // Reset also sets the starting values, so a new manager and one emptied between two machines
    // begin alike.
    Reset();
}

LayerManager::~LayerManager()
{
    Reset();
    // The factory was given a pointer to this object as its data view source, so it is taken back
    // here.
    if (m_pPageFactory) m_pPageFactory->SetDataViewSource(nullptr);
}

// The factory has to outlive this manager, or be replaced, because the destructor still calls it.
void LayerManager::ServeDataViews(Widgets::Descriptors::CPageFactory& factory)
{
    m_pPageFactory = &factory;
    factory.SetDataViewSource(this);
}

Widgets::Descriptors::CPageFactory* LayerManager::GetPageFactory() const { return m_pPageFactory; }

// A factory set on the manager goes before the shared one. The shared one is used only if it
// exists; with neither, layers open without controllers.
CFSMFactory* LayerManager::ControllerFactory() const
{
    if (m_pControllerFactory) return m_pControllerFactory;
    return CFSMFactory::HasInstance() ? CFSMFactory::GetInstance() : nullptr;
}

// ---- shared data views ----

Widgets::DataView::IModel* LayerManager::GetOrCreateDataView(const ZUN::CObjectId& classId)
{
    // Pages naming the same class share the model made at the first request. A failed creation is
    // not stored, so the next request tries again.
    auto found = m_dataViews.find(classId.Get64());
    if (found != m_dataViews.end()) return found->second;
    Widgets::DataView::IModel* model = m_pPageFactory ? m_pPageFactory->CreateDataView(classId) : nullptr;
    if (model) m_dataViews.emplace(classId.Get64(), model);
    return model;
}

Widgets::DataView::IModel* LayerManager::FindDataView(const ZUN::CObjectId& classId) const
{
    auto found = m_dataViews.find(classId.Get64());
    return found == m_dataViews.end() ? nullptr : found->second;
}

// The model is freed here, so a page observing it is detached first, as StartClosing does.
void LayerManager::RemoveDataView(const ZUN::CObjectId& classId)
{
    auto found = m_dataViews.find(classId.Get64());
    if (found == m_dataViews.end()) return;
    MemDeleteObject(found->second);
    m_dataViews.erase(found);
}

void LayerManager::UpdateDataViews(float)
{
    for (auto& entry : m_dataViews) entry.second->CommitChanges();
    // Closed layers are freed in this update step, so after a change that closes layers
    // AdvanceLayerChange can open the new pages only once this has run.
    FinishClosing();
}

// ---- machine ----

void LayerManager::Reset()
{
    // The subscription goes first, so that no state notice refills m_requested while the layers
    // are being freed.
    m_subscription.Detach();
    m_pMachine = nullptr;
    // Done while m_current still points at live layers, since FreeMainController walks them to
    // clear their links to the main controller.
    FreeMainController();
    // Pages first: their controllers may still point at one another's tables.
    for (ViewLayer* layer : m_aPool) MemDeleteObject(layer);
    m_aPool.clear();
    // The shared data views go with the pages that named them: the next machine's pages get
    // new ones, not the last machine's values.
    for (auto& entry : m_dataViews) MemDeleteObject(entry.second);
    m_dataViews.clear();
    m_aToClose.clear();
    m_aClosed.clear();
    m_aToOpen.clear();
    m_aKept.clear();
    m_current.Clear();
    m_requested.Clear();
    m_bMultipleOpened = false;
    m_pRegistry = GetGlobalMetadataRegistry();
    m_iState = kStateIdle;
}

void LayerManager::ObserveMachine(MenuFSM* machine)
{
    m_subscription.Detach();
    m_pMachine = machine;
    if (machine) m_subscription.SetPublisher(&machine->GetPublisher());
}

// A machine other than the observed one is ignored, so one that goes late does not cut off its
// successor.
void LayerManager::ForgetMachine(MenuFSM* machine)
{
    if (!machine || machine != m_pMachine) return;
    m_subscription.Detach();
    m_pMachine = nullptr;
}

// Turns the state arrived at into the layers wanted next. A layered state gives its whole set and
// a plain view state one layer at position 0. For any other state the current set is requested
// again, so nothing opens or closes.
void LayerManager::SeeState(const char* name)
{
    ++m_uiChanges;
    State* state = m_pMachine && name ? m_pMachine->FindState(name) : nullptr;
    // An unknown name or a missing machine gives a null state, which fails both casts and falls
    // through to the last case.
    if (auto* layered = dynamic_cast<LayeredViewState*>(state)) {
        m_requested = layered->GetLayers();
        return;
    }
    if (auto* view = dynamic_cast<ViewState*>(state)) {
        m_requested.Clear();
        m_requested.Set(0, view->GetLayer(true));
        return;
    }
    m_requested = m_current;
    // Nothing new is opened: the movies read the pads again at once.
    if (CXR_ZPlayer* player = CXR_ZPlayer::GetInstance()) player->ResumeAfterHold();
}

// Going forward and returning are treated alike: only the state arrived at decides the layers.
void LayerManager::OnStateChanged(const char*, const char* to, const FSMTagArray&, const FSMTagArray&) { SeeState(to); }

void LayerManager::OnStateReturned(const char*, const char* to, const FSMTagArray&, const FSMTagArray&) { SeeState(to); }

// ---- layers ----

ViewLayer* LayerManager::RequestLayer(const LayerRequest& request)
{
    // A pooled layer with the same position and view is used again, so a page common to two states
    // is not built twice. Asking for position 2 with the same view but another controller returns
    // the same layer with m_bControllerChanged set; the old controller stays until RebindLayer
    // replaces it.
    ViewLayer* match = nullptr;
    for (ViewLayer* layer : m_aPool) {
        LayerRequest& own = layer->m_request;
        if (own.position != request.position || own.view != request.view) continue;
        own.restartAction = request.restartAction;
        layer->m_bControllerChanged = own.controller != request.controller;
        if (layer->m_bControllerChanged) own.controller = request.controller;
        own.renderSection = request.renderSection;
        own.focused = request.focused;
        match = layer;
    }
    if (match) return match;
    auto* layer = MemNew<ViewLayer>(*this, request);
    if (layer) m_aPool.push_back(layer);
    return layer;
}

// Takes one step per call and returns true only on the call that commits the change. The first
// call compares the sets and starts the exits, calls during the exits do nothing, and a later one
// opens the new pages. Even when nothing has to close, the first call returns false and the
// opening waits for the next.
bool LayerManager::AdvanceLayerChange(const LayerChangeParams& params)
{
    if (m_iState < kStateIdle || m_iState == kStateClosing || m_iState == kStateOpened) return false;
    if (m_iState == kStateIdle || m_iState == kStateUpdateRequested) {
        DiffLayerSets();
        for (ViewLayer* layer : m_aToClose) StartClosing(layer);
        m_iState = m_aToClose.empty() ? kStateWaitingToOpen : kStateClosing;
        // The old main controller goes only after the steps above have unbound it from the kept
        // layers and the leaving ones.
        FreeMainController();
        return false;
    }
    // Waiting to open: the new state's pages are built and the change commits.
    if (!params.mainController.IsEmpty()) {
        // The main controller gets a registry prefix of its own; a layer's registry uses the name
        // of its view instead.
        if (m_pRegistry) m_pMainRegistry = std::make_unique<ZUN::CXR_PrefixMetadataRegistryContext>(m_pRegistry, "MainController");
        if (params.listener) params.listener->OnBeforeControllerCreated();
        CFSMFactory* factory = ControllerFactory();
        m_pMainController = factory ? factory->CreateController(params.mainController, nullptr, m_pMainRegistry.get(),
                                                                params.labelTarget, params.owner)
                                    : nullptr;
        if (m_pMainController && params.listener) params.listener->OnControllerCreated(m_pMainController);
    }
    if (m_pMainController) {
        // Stored in the requested set so that the copy into m_current further down carries it
        // along.
        m_requested.SetMainController(m_pMainController);
        m_pMainController->SetParameters(params.controllerParams);
    }
    for (auto& [layer, position] : m_aToOpen) {
        OpenLayer(layer, params);
        if (Widgets::View* page = layer->m_pPage) {
            // m_bMultipleOpened counts only layers opened in this change, not kept ones. A single
            // new layer at position 3 gets depth 0; new layers at 1 and 3 get depths 1 and 3.
            page->SetDepth(m_bMultipleOpened ? position : 0);
            // Gives the page a way to hold and release the navigation of all current layers, not
            // only its own.
            page->SetNavigationCallbacks([this] { LockLayerViews(); }, [this] { UnlockLayerViews(); });
        }
        BindToMain(layer);
    }
    // Taken from the back, kept layers are rebound from the highest position down: with 0 and 2
    // kept, 2 comes first. The entry is popped only after RebindLayer, which reads the request in
    // it by reference.
    while (!m_aKept.empty()) {
        ViewLayer* layer = m_aKept.back().first;
        RebindLayer(layer, m_aKept.back().second, params);
        BindToMain(layer);
        m_aKept.pop_back();
    }
    // Activated last, when the opened and kept layers are registered with it, so that OnActivate
    // can already reach their pages and controllers.
    if (m_pMainController) {
        if (params.listener) params.listener->OnEnterLayeredState(nullptr, m_pMainController);
        m_pMainController->SetDialogHelper(params.dialog);
        m_pMainController->OnActivate();
        if (params.listener) params.listener->OnControllerActivated(nullptr, m_pMainController);
    }
    // From here on the events, messages and navigation locks that walk m_current reach the new
    // layers.
    m_current = m_requested;
    m_requested.Clear();
    // The screen's pages draw in their layers' order: a page kept from the screen before
    // (the nav bar) stays over the full-screen page a lower layer opened now.
    for (int32_t position = 0; position < kLayerCount; ++position)
        if (ViewLayer* layer = m_current.Get(position))
            if (Widgets::View* page = layer->m_pPage) page->SetStack(position);
    m_iState = kStateOpened;
    return true;
}

// Compares the sets position by position. With A and B current at 0 and 1, and A and C requested
// there, A is kept, B is closed and C is opened. A view that moves to another position is closed
// and opened anew.
void LayerManager::DiffLayerSets()
{
    m_aToClose.clear();
    m_aClosed.clear();
    m_aToOpen.clear();
    m_aKept.clear();
    for (int32_t position = 0; position < kLayerCount; ++position) {
        ViewLayer* c = m_current.Get(position);
        ViewLayer* r = m_requested.Get(position);
        if (c && r && c->m_request.view == r->m_request.view) {
            // The request is stored beside the layer because r may be destroyed below, while
            // RebindLayer needs its values on a later call.
            m_aKept.emplace_back(c, r->m_request);
            UnbindFromMain(c);
            // When both are the same object, RequestLayer has already set the flag; comparing the
            // layer with itself here would lose the change.
            if (c != r) {
                c->m_bControllerChanged = c->m_request.controller != r->m_request.controller;
                // c holds the page that stays, so it takes r's place in the requested set before r
                // is freed.
                m_requested.Set(position, c);
                DestroyLayer(r);
            }
        } else {
            if (c) m_aToClose.push_back(c);
            if (r) m_aToOpen.emplace_back(r, position);
        }
    }
    m_bMultipleOpened = m_aToOpen.size() > 1;
}

// Cuts the controller's links, then either closes the layer at once, when there is no movie to
// play an exit, or starts the exit and leaves it in kClosing. A repeated call on a closing layer
// does nothing, which CloseAllLayers relies on.
void LayerManager::StartClosing(ViewLayer* layer)
{
    if (!layer) return;
    if (layer->m_iLayerState == ViewLayer::kClosing) return;
    if (ViewController* controller = layer->m_pController) {
        controller->SetDialogHelper(nullptr);
        controller->SetMainController(nullptr);
    }
    if (layer->m_iLayerState == ViewLayer::kClosed) {
        // Its movie is gone already: nothing plays out.
        if (std::find(m_aClosed.begin(), m_aClosed.end(), layer) == m_aClosed.end()) m_aClosed.push_back(layer);
        return;
    }
    Widgets::View* page = layer->m_pPage;
    if (!page || !page->GetMovie()) {
        // Nothing plays out: the layer is closed at once.
        layer->DetachViews();
        layer->DestroyController();
        // Goes after the controller, which was created with a pointer to this registry.
        layer->m_pRegistry.reset();
        layer->m_iLayerState = ViewLayer::kClosed;
        m_aClosed.push_back(layer);
        return;
    }
    page->SetController(nullptr);
    // A page still entering plays its exit as soon as its navigation comes on.
    page->PlayExit();
    layer->m_iLayerState = ViewLayer::kClosing;
    const ZUN::CObjectId& dataView = page->GetDataViewClassId();
    // The model is detached before RemoveDataView frees it. A later page naming the same class
    // gets a new model from GetOrCreateDataView, not the values left by this one.
    if (!dataView.IsEmpty() && FindDataView(dataView)) {
        page->DetachModel(FindDataView(dataView));
        layer->m_bDataViewAttached = false;
        RemoveDataView(dataView);
    }
}

// Only notes that the exit has ended; FinishClosing frees the layer later, so the caller may still
// use it after this returns. Layers that are not being closed are ignored.
void LayerManager::OnLayerClosed(ViewLayer* layer)
{
    if (std::find(m_aToClose.begin(), m_aToClose.end(), layer) == m_aToClose.end()) return;
    if (std::find(m_aClosed.begin(), m_aClosed.end(), layer) == m_aClosed.end()) m_aClosed.push_back(layer);
}

void LayerManager::FinishClosing()
{
    // Only the sizes are compared: with three layers to close and two closed, it waits. That is
    // why a layer must not stand in m_aClosed twice, or another would be freed while its exit
    // still plays.
    if (m_iState != kStateClosing || m_aToClose.empty() || m_aClosed.size() < m_aToClose.size()) return;
    // DestroyLayer takes the layer out of m_aToClose, and that is what ends this loop.
    while (!m_aToClose.empty()) {
        ViewLayer* layer = m_aToClose.back();
        // DestroyLayer does not search the sets, so their pointers to the layer are cleared first.
        for (LayerSet* set : {&m_current, &m_requested}) {
            const int32_t at = set->Find(layer);
            if (at >= 0) set->Set(at, nullptr);
        }
        DestroyLayer(layer); // leaves every list
    }
    m_aClosed.clear();
    m_iState = kStateWaitingToOpen;
}

// Closes the current set without comparing it with a requested one. It returns true when any layer
// has to go, even if none has an exit to play, since FinishClosing still has to free them. Layers
// already leaving are not listed twice.
bool LayerManager::CloseAllLayers()
{
    for (int32_t position = 0; position < kLayerCount; ++position) {
        ViewLayer* layer = m_current.Get(position);
        if (layer && std::find(m_aToClose.begin(), m_aToClose.end(), layer) == m_aToClose.end())
            m_aToClose.push_back(layer);
    }
    if (m_aToClose.empty()) {
        m_iState = kStateWaitingToOpen;
        return false;
    }
    for (ViewLayer* layer : m_aToClose) StartClosing(layer);
    m_iState = kStateClosing;
    return true;
}

// Clears the pool and the two closing lists before freeing the layer. A pointer in a layer set,
// m_aToOpen or m_aKept is the caller's to clear.
void LayerManager::DestroyLayer(ViewLayer* layer)
{
    Erase(m_aPool, layer);
    Erase(m_aToClose, layer);
    Erase(m_aClosed, layer);
    MemDeleteObject(layer);
}

ViewController* LayerManager::CreateController(ViewLayer* layer, const LayerChangeParams& params)
{
    // A registry the layer already has is used again, for instance when RebindLayer replaces the
    // controller.
    if (!layer->m_pRegistry && m_pRegistry)
        layer->m_pRegistry =
            std::make_unique<ZUN::CXR_PrefixMetadataRegistryContext>(m_pRegistry, layer->m_request.view.c_str());
    if (params.listener) params.listener->OnBeforeControllerCreated();
    CFSMFactory* factory = ControllerFactory();
    ViewController* controller =
        factory ? factory->CreateController(ZUN::CObjectId(layer->m_request.controller), layer->m_pPage,
                                            layer->m_pRegistry.get(), params.labelTarget, params.owner)
                : nullptr;
    if (!controller) return nullptr;
    if (params.listener) params.listener->OnControllerCreated(controller);
    // Each controller has its own publisher, so the layer's link is made anew whenever one is
    // created.
    layer->m_oMessageLink.SetPublisher(&controller->GetPublisher());
    return controller;
}

// Builds the page, then its controller, and connects both to their data. A failed page does not
// stop the change: its layer is marked kShown, because AreOpenedLayersShown would otherwise wait
// for it.
void LayerManager::OpenLayer(ViewLayer* layer, const LayerChangeParams& params)
{
    const LayerRequest& request = layer->m_request;
    if (request.view.empty()) {
        // Nothing to show: the layer counts as shown so that the state goes on.
        layer->m_iLayerState = ViewLayer::kShown;
        return;
    }
    layer->m_uiViewCount = 0;
    layer->m_uiShownCount = 0;
    layer->m_szFailure.clear();
    if (params.listener) params.listener->OnBeforePageCreated();
    // Tells whether this build left a reason. If the count is 5 before and still 5 after, the last
    // report belongs to something earlier, and a general text is used instead.
    const size_t reportsBefore = m_pPageFactory ? m_pPageFactory->GetReportCount() : 0;
    Widgets::View* page = m_pPageFactory ? m_pPageFactory->CreatePage(request.view.c_str(), request.focused,
                                                                      layer->m_aViewLinks, &layer->m_uiViewCount)
                                         : nullptr;
    if (page && layer->m_uiViewCount > ViewLayer::kMaxViews) {
        // The layer follows its first views only: a page of more would never count as shown
        // nor as gone. It is refused, said, and the state goes on without it.
        layer->m_szFailure = std::to_string(layer->m_uiViewCount) + " views, and a layer follows at most " +
                             std::to_string(ViewLayer::kMaxViews);
        // The view links were made while the page was built, so they are cut before it is freed.
        layer->DetachViews();
        MemDeleteObject(page);
        page = nullptr;
        layer->m_uiViewCount = 0;
    } else if (!page) {
        const Widgets::Descriptors::CPageFactory* pages = m_pPageFactory;
        layer->m_szFailure = !pages                                       ? std::string("no page factory")
                             : pages->GetReportCount() == reportsBefore ? std::string("it could not be built")
                                                                        : pages->GetLastReport();
    }
    if (!page) {
        // Kept within bounds: a page failing on every frame of a long run adds nothing more.
        if (m_aPagesFailed.size() < kMaxPagesFailedKept)
            m_aPagesFailed.push_back(std::string(request.view.c_str()) + ": " + layer->m_szFailure);
        // Sent on every failure, even when the list above is full.
        ReportSink::Send("layers", "page " + std::string(request.view.c_str()) + " not shown: " + layer->m_szFailure);
    }
    // Set before CreateController, which passes m_pPage to the factory.
    layer->m_pPage = page;
    // The page's own actions (visibility, focus, clips, textures) exist from the moment it is
    // built, before its controller starts and looks them up.
    if (page) page->RegisterActions();
    // Also called with a null page when the build failed, so a listener has to allow for that.
    if (params.listener) params.listener->OnPageCreated(page);
    if (page) {
        page->SetRenderSection(request.renderSection);
        page->SetParameters(params.viewParams);
    }
    // The page observes its shared data view, or else binds its values in the layer's registry.
    auto connectPageData = [this, layer, page] {
        if (!page) return;
        if (layer->m_bDataViewAttached) {
            page->AttachModel(FindDataView(page->GetDataViewClassId()));
            page->InitFromParameters();
        } else {
            page->BindDataRequesters(layer->GetRegistry());
        }
    };
    ViewController* controller = request.controller.empty() ? nullptr : CreateController(layer, params);
    layer->m_pController = controller;
    if (controller) controller->SetParameters(params.controllerParams);
    // Only looks for an existing model and creates none. It has to be set before connectPageData,
    // which chooses between model and registry by it.
    layer->m_bDataViewAttached =
        page && !page->GetDataViewClassId().IsEmpty() && FindDataView(page->GetDataViewClassId()) != nullptr;
    if (controller) {
        if (params.listener) params.listener->OnEnterLayeredState(page, controller);
        if (page) controller->RegisterPage(ZUN::CObjectId(request.view), page);
        controller->SetDialogHelper(params.dialog);
        // Activation comes before the page gets its controller and data, so the page finds what
        // OnActivate has set up.
        controller->OnActivate();
        if (page) page->SetController(controller);
        connectPageData();
        if (params.listener) params.listener->OnControllerActivated(page, controller);
        // A restart action takes the place of the refresh event. Without one, a page with an
        // attached data view gets neither event, since it observes the model.
        if (!request.restartAction.empty()) controller->SendEvent(request.restartAction.c_str(), g_noValue, g_noSender);
        else if (!layer->m_bDataViewAttached) controller->SendEvent(ViewController::kRefreshEvent, g_noValue, g_noSender);
    } else {
        connectPageData();
    }
    if (!page) {
        // A page that could not be built shows nothing and holds nothing up.
        layer->m_iLayerState = ViewLayer::kShown;
        return;
    }
    if (params.menuContext) page->SetMenuContext(params.menuContext);
    ApplyFocus(layer);
    // Views may have reported themselves shown during the setup above. With three views and two
    // shown the layer is only opened; with all three it is shown at once. A count of zero does not
    // pass as shown here.
    layer->m_iLayerState = layer->m_uiViewCount > 0 && layer->m_uiShownCount >= layer->m_uiViewCount
                               ? ViewLayer::kShown
                               : ViewLayer::kOpened;
    if (layer->m_iLayerState == ViewLayer::kShown) NotePageShown(*layer);
}

const std::vector<std::string>& LayerManager::GetLayerPagesShown(int32_t position) const
{
    // A static empty list, so that the reference returned for a position out of range stays valid.
    static const std::vector<std::string> kNone;
    return position >= 0 && position < kLayerCount ? m_aLayerPagesShown[size_t(position)] : kNone;
}

// Keeps two records. Showing A, B and A at position 0 adds A, B, A to that position's list, up to
// its limit, but only A and B to m_aPagesShown.
void LayerManager::NotePageShown(const ViewLayer& layer)
{
    const std::string name = layer.GetRequest().view.c_str();
    if (name.empty() || !layer.GetPage()) return;
    const int32_t position = layer.GetRequest().position;
    if (position >= 0 && position < kLayerCount && m_aLayerPagesShown[size_t(position)].size() < kMaxLayerPagesKept)
        m_aLayerPagesShown[size_t(position)].push_back(name);
    for (const std::string& shown : m_aPagesShown)
        if (shown == name) return;
    m_aPagesShown.push_back(name);
}

// Fits a kept layer to the new state without building its page again. An unchanged controller goes
// on and is told through OnRebind; a changed one is destroyed and its successor activated on the
// same page.
void LayerManager::RebindLayer(ViewLayer* layer, const LayerRequest& request, const LayerChangeParams& params)
{
    Widgets::View* page = layer->m_pPage;
    if (!page) {
        layer->m_request = request;
        return;
    }
    page->SetParameters(params.viewParams);
    bool created = false;
    if (layer->m_bControllerChanged) {
        layer->DestroyController();
        // CreateController reads the class from the layer's own request, so this field is written
        // ahead of the full copy below.
        layer->m_request.controller = request.controller;
        if (!request.controller.empty()) {
            layer->m_pController = CreateController(layer, params);
            if (layer->m_pController) layer->m_pController->RegisterPage(ZUN::CObjectId(request.view), page);
            created = layer->m_pController != nullptr;
        }
        layer->m_bControllerChanged = false;
    }
    layer->m_request = request;
    ViewController* controller = layer->m_pController;
    if (controller) {
        controller->SetParameters(params.controllerParams);
        controller->SetDialogHelper(params.dialog);
        if (params.listener) params.listener->OnEnterLayeredState(page, controller);
        if (created) {
            controller->OnActivate();
            page->SetController(controller);
        } else {
            // A new controller received these in CreateController; a kept one still has those of
            // the state before.
            controller->SetLabelTarget(params.labelTarget);
            controller->SetOwner(params.owner);
        }
        if (params.listener) params.listener->OnControllerActivated(page, controller);
        if (!created) controller->OnRebind();
        if (!request.restartAction.empty()) controller->SendEvent(request.restartAction.c_str(), g_noValue, g_noSender);
        else if (page->GetDataViewClassId().IsEmpty())
            controller->SendEvent(ViewController::kRefreshEvent, g_noValue, g_noSender);
    }
    page->SetRenderSection(request.renderSection);
    if (params.menuContext) page->SetMenuContext(params.menuContext);
    ApplyFocus(layer);
}

// Runs on opening and on rebinding, so a kept page also follows the focus of the new state.
void LayerManager::ApplyFocus(ViewLayer* layer)
{
    Widgets::View* page = layer->m_pPage;
    if (!page) return;
    if (!layer->m_request.focused) page->ClearNavigationFocus();
    page->SetNavigationEnabled(layer->m_request.focused);
}

// A layer with its own controller is linked through it; a page without one takes the main
// controller directly as its controller.
void LayerManager::BindToMain(ViewLayer* layer)
{
    if (!m_pMainController || !layer) return;
    if (ViewController* controller = layer->m_pController) {
        controller->SetMainController(m_pMainController);
        m_pMainController->RegisterController(ZUN::CObjectId(layer->m_request.controller), controller);
    } else if (layer->m_pPage) {
        layer->m_pPage->SetController(m_pMainController);
    }
    if (layer->m_pPage) m_pMainController->RegisterPage(ZUN::CObjectId(layer->m_request.view), layer->m_pPage);
}

// Undoes BindToMain through the main controller itself, so it has to run before
// FreeMainController.
void LayerManager::UnbindFromMain(ViewLayer* layer)
{
    if (!m_pMainController || !layer) return;
    m_pMainController->UnregisterPage(ZUN::CObjectId(layer->m_request.view));
    m_pMainController->UnregisterController(ZUN::CObjectId(layer->m_request.controller));
    if (layer->m_pController) layer->m_pController->SetMainController(nullptr);
    else if (layer->m_pPage && layer->m_pPage->GetController() == m_pMainController) layer->m_pPage->SetController(nullptr);
}

void LayerManager::FreeMainController()
{
    if (m_pMainController) {
        for (int32_t position = 0; position < kLayerCount; ++position) {
            ViewLayer* layer = m_current.Get(position);
            if (!layer) continue;
            // The layers hold bare pointers to the main controller, so they are cleared before it
            // is freed. The comparisons leave links to any other controller alone.
            if (layer->m_pController && layer->m_pController->GetMainController() == m_pMainController)
                layer->m_pController->SetMainController(nullptr);
            if (layer->m_pPage && layer->m_pPage->GetController() == m_pMainController) layer->m_pPage->SetController(nullptr);
        }
        MemDeleteObject(m_pMainController);
        m_pMainController = nullptr;
    }
    m_current.SetMainController(nullptr);
    // Reset after the controller, which was created with this registry.
    m_pMainRegistry.reset();
}

// Each call drops the layers that need no more waiting: with three opened and one shown, two
// remain and the result is false. A layer that closed before it was shown counts as done, or it
// would hold the state up.
bool LayerManager::AreOpenedLayersShown()
{
    m_aToOpen.erase(std::remove_if(m_aToOpen.begin(), m_aToOpen.end(),
                                   [](const std::pair<ViewLayer*, int32_t>& entry) {
                                       const int32_t state = entry.first->m_iLayerState;
                                       return state == ViewLayer::kShown || state == ViewLayer::kClosed;
                                   }),
                    m_aToOpen.end());
    if (!m_aToOpen.empty()) return false;
    if (CXR_ZPlayer* player = CXR_ZPlayer::GetInstance()) player->ResumeAfterHold();
    return true;
}

// A given controller gets the event alone. Otherwise the walk goes up from position 0 and stops at
// the first descriptor that handles it: if that is position 2, controllers at 0 and 1 got a plain
// event, 2 gets no second one and higher ones get nothing.
void LayerManager::SendEventToLayers(const char* event, ViewController* controller, const ZUN::GVariant& value)
{
    if (!event) return;
    for (int32_t position = 0; position < kLayerCount; ++position) {
        ViewLayer* layer = m_current.Get(position);
        ViewController* own = layer ? layer->m_pController : nullptr;
        if (!own) continue;
        if (controller) {
            if (own != controller) continue;
            own->SendEvent(event, value, g_noSender);
            return;
        }
        if (own->HandleEventFromDescriptor(event)) return;
        own->SendEvent(event, value, g_noSender);
    }
}

// Only cuts links; the layers, pages and controllers live on until Reset or a later change frees
// them.
void LayerManager::DetachLayerControllers()
{
    // The machine and its states are going: nothing of theirs stays reachable from the pages
    // (their label target, dialogs and parameter tables included).
    auto release = [](ViewController* controller) {
        if (!controller) return;
        controller->SetOwner(nullptr);
        controller->SetDialogHelper(nullptr);
        controller->SetLabelTarget(nullptr);
        controller->SetParameters(nullptr);
    };
    for (int32_t position = 0; position < kLayerCount; ++position) {
        ViewLayer* layer = m_current.Get(position);
        if (!layer) continue;
        release(layer->m_pController);
        if (layer->m_pPage) layer->m_pPage->SetViewParameters(nullptr);
    }
    release(m_pMainController);
}

void LayerManager::DeliverLayerMessage(const LayerMessage& message)
{
    const bool broadcast = message.target.IsEqual(LayerMessage::kBroadcast);
    for (int32_t position = 0; position < kLayerCount; ++position) {
        ViewLayer* layer = m_current.Get(position);
        if (!layer || !layer->m_pController) continue;
        const ZUN::CObjectId page(layer->m_request.view);
        // Layers are told apart by the id of their view. A broadcast from the page at position 1
        // skips that layer and goes to the others that have a controller; a targeted message goes
        // only where the view matches.
        if (broadcast ? page.IsEqual(message.sender) : !page.IsEqual(message.target)) continue;
        layer->m_pController->OnLayerMessage(message);
    }
}

void LayerManager::LockLayerViews()
{
    // Each page's own views too: a nested view's movie navigates on its own.
    for (int32_t position = 0; position < kLayerCount; ++position)
        if (ViewLayer* layer = m_current.Get(position); layer && layer->m_pPage) layer->m_pPage->SuspendNavigation();
}

void LayerManager::UnlockLayerViews()
{
    for (int32_t position = 0; position < kLayerCount; ++position)
        if (ViewLayer* layer = m_current.Get(position); layer && layer->m_pPage) layer->m_pPage->ResumeNavigation();
}

} // namespace Layers
