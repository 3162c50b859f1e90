/*
 * Carries data packages between a layered state and the controllers and pages on its layers. On
 * entry, each controller and page reads what was kept for it. On leaving, the declare and fill
 * passes walk the same layer set in the same order: positions 0 to 9, then the main controller.
 */
#include "fsm/LayeredViewStateDataPackageHandler.h"

#include "fsm/ViewController.h"
#include "fsm/ViewLayer.h"
#include "libs/widget/View.h"

namespace {

// Visits occupied positions in ascending order. A null set visits nothing.
template <typename Fn>
void ForEachLayer(const Layers::LayerSet* layers, Fn&& fn)
{
    if (!layers) return;
    for (int32_t position = 0; position < Layers::kLayerCount; ++position)
        if (Layers::ViewLayer* layer = layers->Get(position)) fn(*layer);
}

} // namespace

// Forgets the pointers without freeing what they point to.
void LayeredViewStateDataPackageHandler::Reset()
{
    m_pLayers = nullptr;
    m_pInputToRead = nullptr;
    m_pInternalToRead = nullptr;
}

// The internal package is read before the input, so where a controller takes the same value from
// both, the input's stays. Pages read only the internal package. For the main controller the page
// is null, hence the separate checks.
void LayeredViewStateDataPackageHandler::OnEnterLayeredState(Widgets::View* page, ViewController* controller)
{
    // An internal package without storage is skipped for both controller and page.
    if (m_pInternalToRead && m_pInternalToRead->GetStorage()) {
        DataPackage internal(m_pInternalToRead);
        if (controller) controller->ReadInternalPackage(internal);
        if (page) page->ReadInternalPackage(m_pInternalToRead);
    }
    if (m_pLayers && m_pInputToRead && controller) {
        DataPackage input(m_pInputToRead);
        controller->ReadInputPackage(input);
    }
}

void LayeredViewStateDataPackageHandler::DeclareOutputPackage(DataPackageBuilder& builder)
{
    ForEachLayer(m_pLayers, [&](Layers::ViewLayer& layer) {
        if (ViewController* controller = layer.GetController()) controller->DeclareOutputPackage(builder);
    });
    // The main controller sits on no position, so the walk above misses it and it is asked
    // separately, last.
    if (ViewController* main = m_pLayers ? m_pLayers->GetMainController() : nullptr) main->DeclareOutputPackage(builder);
}

void LayeredViewStateDataPackageHandler::FillOutputPackage(DataPackage& package)
{
    ForEachLayer(m_pLayers, [&](Layers::ViewLayer& layer) {
        if (ViewController* controller = layer.GetController()) controller->FillOutputPackage(package);
    });
    if (ViewController* main = m_pLayers ? m_pLayers->GetMainController() : nullptr) main->FillOutputPackage(package);
}

// Unlike the output package, this one includes the pages, each after its own controller.
void LayeredViewStateDataPackageHandler::DeclareInternalPackage(DataPackageBuilder& builder)
{
    ForEachLayer(m_pLayers, [&](Layers::ViewLayer& layer) {
        if (ViewController* controller = layer.GetController()) controller->DeclareInternalPackage(builder);
        if (Widgets::View* page = layer.GetPage()) page->DeclareInternalPackage(builder.GetClass());
    });
    if (ViewController* main = m_pLayers ? m_pLayers->GetMainController() : nullptr) main->DeclareInternalPackage(builder);
}

// Mirrors the declaring pass step by step. A participant added to one belongs in the other too, or
// its fields are declared and left unfilled, or filled undeclared.
void LayeredViewStateDataPackageHandler::FillInternalPackage(DataPackage& package)
{
    ForEachLayer(m_pLayers, [&](Layers::ViewLayer& layer) {
        if (ViewController* controller = layer.GetController()) controller->FillInternalPackage(package);
        if (Widgets::View* page = layer.GetPage()) page->FillInternalPackage(package.GetClass());
    });
    if (ViewController* main = m_pLayers ? m_pLayers->GetMainController() : nullptr) main->FillInternalPackage(package);
}
