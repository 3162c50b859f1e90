/*
 * Two counters drive the layer's state: displayed views raise one until the page is shown, and
 * ending movies lower the other until the layer is closed. The manager hears of both changes.
 * Teardown drops the view links first, because a link still attached could call back while the
 * page is deleted.
 */
#include "fsm/ViewLayer.h"

#include "fsm/LayerManager.h"
#include "fsm/ViewController.h"
#include "libs/genericlib/Memory.h"

namespace Layers {

ViewLayer::ViewLayer(LayerManager& manager, const LayerRequest& request)
    : m_manager(manager), m_request(request), m_aViewLinks(MakeLinks(this, std::make_index_sequence<kMaxViews>()))
{
}

ViewLayer::~ViewLayer()
{
    DetachViews();
    DestroyController();
    MemDeleteObject(m_pPage);
    m_pPage = nullptr;
    m_pRegistry.reset();
}

void ViewLayer::DetachViews()
{
    for (auto& link : m_aViewLinks) link.Detach();
}

void ViewLayer::DestroyController()
{
    m_oMessageLink.Detach();
    if (!m_pController) return;
    // The page lets go before the delete, or it would keep a pointer to a freed controller.
    if (m_pPage && m_pPage->GetController() == static_cast<Widgets::IActionController*>(m_pController))
        m_pPage->SetController(nullptr);
    MemDeleteObject(m_pController);
    m_pController = nullptr;
}

void ViewLayer::OnViewDisplayed(Widgets::View*)
{
    ++m_uiShownCount;
    // If one of three movies goes early, two displays are enough. The kOpened test limits the
    // report to one per opening.
    if (m_uiShownCount >= m_uiViewCount && m_iLayerState == kOpened) {
        m_iLayerState = kShown;
        m_manager.NotePageShown(*this);
    }
}

void ViewLayer::OnViewMovieGone(Widgets::View*)
{
    if (m_uiViewCount > 0) --m_uiViewCount;
    if (m_pController) m_pController->DropPageLinkIfFlagged();
    if (m_uiViewCount != 0) return;
    // A page whose movie ended by itself keeps its controller, which its state may still
    // hold, until the layer is closed.
    if (m_iLayerState == kClosing) {
        DestroyController();
        m_pRegistry.reset();
    }
    m_iLayerState = kClosed;
    m_manager.OnLayerClosed(this);
}

void ViewLayer::OnLayerMessage(const LayerMessage& message) { m_manager.DeliverLayerMessage(message); }

} // namespace Layers
