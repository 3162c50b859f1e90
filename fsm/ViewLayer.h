// One of the ten layer positions on screen: the page a view state asked for, its page
// controller and the registry context the controller publishes in. The layer counts the
// page's views as they finish entering and as their movies go, and passes its
// controller's messages to the layer manager.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "fsm/LayerMessage.h"
#include "fsm/LayerRequest.h"
#include "libs/genericlib/PrefixMetadataRegistryContext.h"
#include "libs/genericlib/Publisher.h"
#include "libs/widget/PageFactory.h"
#include "libs/widget/View.h"

namespace Layers {

class LayerManager;

class ViewLayer : public Widgets::View::LifeTimeObserver, public LayerMessageObserver {
public:
    // Views of one page the layer follows.
    static constexpr size_t kMaxViews = 32;
    enum State : int32_t {
        kNew = 0,
        kOpened = 1,  // page and controller made
        kShown = 2,   // every view finished entering
        kClosing = 3, // exit started
        kClosed = 4,  // every view gone; controller freed when it was closing
    };

    ViewLayer(LayerManager& manager, const LayerRequest& request);
    // Leaves the page's views and the controller, then frees the controller, the page and
    // the registry context.
    ~ViewLayer() override;
    ViewLayer(const ViewLayer&) = delete;
    ViewLayer& operator=(const ViewLayer&) = delete;

    void OnViewDisplayed(Widgets::View* view) override;
    void OnViewMovieGone(Widgets::View* view) override;
    void OnLayerMessage(const LayerMessage& message) override;

    const LayerRequest& GetRequest() const { return m_request; }
    Widgets::View* GetPage() const { return m_pPage; }
    ViewController* GetController() const { return m_pController; }
    int32_t GetLayerState() const { return m_iLayerState; }
    bool IsControllerChanged() const { return m_bControllerChanged; }
    uint32_t GetViewCount() const { return m_uiViewCount; }
    uint32_t GetShownCount() const { return m_uiShownCount; }
    ZUN::CXR_PrefixMetadataRegistryContext* GetRegistry() const { return m_pRegistry.get(); }
    // Why the page asked for could not be shown; empty when it was built.
    const std::string& GetFailure() const { return m_szFailure; }

private:
    friend class LayerManager;
    template <size_t... I>
    static std::array<Widgets::Descriptors::LifeTimeSubscriber, kMaxViews> MakeLinks(Widgets::View::LifeTimeObserver* o,
                                                                                      std::index_sequence<I...>)
    {
        return {{((void)I, Widgets::Descriptors::LifeTimeSubscriber(o))...}};
    }
    void DestroyController();
    void DetachViews();

    LayerManager& m_manager;
    LayerRequest m_request;
    bool m_bControllerChanged = false;
    int32_t m_iLayerState = kNew;
    Widgets::View* m_pPage = nullptr; // owned
    ViewController* m_pController = nullptr; // owned
    uint32_t m_uiViewCount = 0;
    uint32_t m_uiShownCount = 0;
    bool m_bDataViewAttached = false;
    std::string m_szFailure;
    std::unique_ptr<ZUN::CXR_PrefixMetadataRegistryContext> m_pRegistry;
    std::array<Widgets::Descriptors::LifeTimeSubscriber, kMaxViews> m_aViewLinks;
    SubscriberHelper<LayerMessageObserver> m_oMessageLink{this};
};

} // namespace Layers
