// The records a view state and the layer manager exchange: what one layer position should
// show, the ten layers of a state with its main controller, what a change hands the pages
// it opens, and who hears of the pages and controllers as they are made.
#pragma once
#include <cstdint>

#include "libs/genericlib/ObjectId.h"
#include "platform/engine/String.h"

class CMacroController;
class CXR_ZDefaultTransitionBehaviour;
class DialogHelper;
class IFSMTransitionHandler;
class ViewController;

namespace Widgets {
class NamedParameters;
class View;
} // namespace Widgets

namespace Layers {

class ViewLayer;

// The render section every page draws in unless its state names another.
inline constexpr ZUN::CObjectId kFrontRenderSection{"FRONT_RENDER_SECTION"};
// Layer positions shown on screen: 0 to 9.
inline constexpr int32_t kLayerCount = 10;

struct LayerRequest {
    ZUN::TString view;          // the page name; empty: no page
    ZUN::TString controller;    // the controller class name; empty: none
    ZUN::TString restartAction; // sent to the controller when the page is shown
    ZUN::CObjectId renderSection = kFrontRenderSection;
    bool focused = true;
    int32_t position = 0;
};

// The layers of positions 0 to 9 and, in an eleventh entry, the main controller.
class LayerSet {
public:
    ViewLayer* Get(int32_t position) const
    {
        return position >= 0 && position < kLayerCount ? m_apLayers[position] : nullptr;
    }
    // Positions outside 0 to 9 change nothing.
    void Set(int32_t position, ViewLayer* layer) { SetLayer(layer, position); }
    // Stores the layer and gives back the one it replaced; a position outside 0 to 9 is
    // refused (null, nothing stored).
    ViewLayer* SetLayer(ViewLayer* layer, int32_t position)
    {
        if (position < 0 || position >= kLayerCount) return nullptr;
        ViewLayer* previous = m_apLayers[position];
        m_apLayers[position] = layer;
        return previous;
    }
    // The set holds that layer alone, at position 0.
    void InitWithLayer(ViewLayer* layer)
    {
        for (ViewLayer*& held : m_apLayers) held = nullptr;
        m_apLayers[0] = layer;
    }
    // The position of the layer, or -1.
    int32_t Find(const ViewLayer* layer) const
    {
        for (int32_t i = 0; i < kLayerCount; ++i)
            if (layer && m_apLayers[i] == layer) return i;
        return -1;
    }
    ViewController* GetMainController() const { return m_pMainController; }
    void SetMainController(ViewController* controller) { m_pMainController = controller; }
    void Clear()
    {
        for (ViewLayer*& layer : m_apLayers) layer = nullptr;
        m_pMainController = nullptr;
    }
    bool Empty() const
    {
        for (ViewLayer* layer : m_apLayers)
            if (layer) return false;
        return true;
    }

private:
    ViewLayer* m_apLayers[kLayerCount] = {};
    ViewController* m_pMainController = nullptr;
};

// Hears the pages and controllers of a change as they are made and activated (the state's
// data-package handler). The main controller's notices carry no page.
class IEnterLayeredStateListener {
public:
    virtual ~IEnterLayeredStateListener() = default;
    virtual void OnBeforePageCreated() {}
    virtual void OnPageCreated(Widgets::View* page) {}
    virtual void OnBeforeControllerCreated() {}
    virtual void OnControllerCreated(ViewController* controller) {}
    // Before the controller is activated: it reads the state's packages here.
    virtual void OnEnterLayeredState(Widgets::View* page, ViewController* controller) {}
    virtual void OnControllerActivated(Widgets::View* page, ViewController* controller) {}
};

// What a view state hands the manager for its change.
struct LayerChangeParams {
    IFSMTransitionHandler* labelTarget = nullptr;
    CMacroController* owner = nullptr;
    CXR_ZDefaultTransitionBehaviour* menuContext = nullptr;
    const Widgets::NamedParameters* viewParams = nullptr;
    const Widgets::NamedParameters* controllerParams = nullptr;
    DialogHelper* dialog = nullptr;
    IEnterLayeredStateListener* listener = nullptr;
    ZUN::CObjectId mainController; // the empty name's id: none
};

} // namespace Layers
