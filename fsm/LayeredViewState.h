// The state that shows up to ten pages at once, one on each layer position, and an
// optional main controller without a page of its own. Its layers may stay up for the next
// layered state, which keeps a page of the same name at the same position; it closes them
// itself only when left by one of its "ExitLayersTransitions".
#pragma once
#include <utility>
#include <vector>

#include "fsm/LayerRequest.h"
#include "fsm/LayeredViewStateDataPackageHandler.h"
#include "fsm/SavedState.h"
#include "fsm/ViewStateSettings.h"
#include "libs/genericlib/ObjectId.h"

class LayeredViewState : public SavedState {
public:
    static constexpr const ZUN::TypeDescriptor& kType = kLayeredViewStateTypeDescriptor;
    LayeredViewState(IFSMTransitionHandler* handler, const char* name, CMacroController* owner);
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }

    // A handled label opens the label's dialog.
    void OnAction(const char* action) override;
    bool HasPackageHandler() const override { return true; }
    StateDataPackageHandler* GetPackageHandler() override { return &m_handler; }
    void Enter() override;
    void FinishEnter() override;
    void Exit() override;
    void FinishExit() override;
    void Update() override;
    // Learns whether the label it is left by closes its layers.
    void OnExitLabel() override;
    // Before the next layer change is requested on the way out.
    virtual void BeforeLayerChange() {}

    void PrepareLayers();
    const Layers::LayerSet& GetLayers();

    // Descriptor properties.
    // One layer: "position, page, controller, restart" and/or "View=", "Controller=",
    // "RestartAction=", "RenderSection=" items; a position given again replaces all but
    // its focus.
    void AddView(const char* text);
    void SetViewParam(const PropertyStringList64& items) { ViewStateSettings::SetParam(m_settings.viewParams, items); }
    void SetControllerParam(const PropertyStringList64& items)
    {
        ViewStateSettings::SetParam(m_settings.controllerParams, items);
    }
    void SetAutoSkipTimeMillis(uint32_t millis) { m_settings.SetAutoSkip(millis); }
    void SetDialog(const PropertyStringList32& items) { m_settings.SetDialog(items, *this); }
    void SetDialogParam(const char* text) { m_settings.SetDialogParam(text); }
    void SetDialogTrigger(const char* text) { m_settings.SetDialogTrigger(text); }
    void SetDialogResponse(const PropertyStringList64& items) { m_settings.SetDialogResponse(items); }
    void SetDialogTransition(const PropertyStringList64& items) { m_settings.SetDialogTransition(items); }
    // Positions with a request lose their focus; others get an empty, focused request.
    void SetUnfocusedLayers(const PropertyUIntList& positions);
    void SetExitLayersTransitions(const PropertyStringList64& labels);
    void SetMainController(const ZUN::CObjectId& classId) { m_oMainControllerId = classId; }

    // The requests by position.
    const std::vector<std::pair<int32_t, Layers::LayerRequest>>& GetRequests() const { return m_aRequests; }
    const Layers::LayerRequest* FindRequest(int32_t position) const;
    const ZUN::CObjectId& GetMainControllerId() const { return m_oMainControllerId; }
    bool ClosesLayersOnExit() const { return m_bCloseLayersOnExit; }
    const std::vector<ZUN::CObjectId>& GetExitTransitions() const { return m_aExitTransitions; }
    ViewStateSettings& GetSettings() { return m_settings; }
    const Layers::LayerChangeParams& GetChangeParams() const { return m_changeParams; }

private:
    Layers::LayerRequest& RequestAt(int32_t position, bool* created);
    void FillChangeParams();

    std::vector<std::pair<int32_t, Layers::LayerRequest>> m_aRequests; // by position
    Layers::LayerChangeParams m_changeParams;
    ZUN::CObjectId m_oMainControllerId;
    Layers::LayerSet m_layers;
    bool m_bPrepared = false;
    ViewStateSettings m_settings;
    LayeredViewStateDataPackageHandler m_handler;
    std::vector<ZUN::CObjectId> m_aExitTransitions;
    bool m_bCloseLayersOnExit = false;
};
