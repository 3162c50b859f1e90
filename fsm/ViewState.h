// The state that shows one page on the whole screen: its "View" and "Controller" name the
// page and its controller at layer position 0. While entered it owns nothing on screen: it
// asks the layer manager for its layer, waits until the page is up, then passes labels,
// dialog answers and its auto-skip timer between the flow, its dialogs and the controller.
#pragma once
#include "fsm/LayerRequest.h"
#include "fsm/SavedState.h"
#include "fsm/ViewStateDataPackageHandler.h"
#include "fsm/ViewStateSettings.h"
#include "libs/genericlib/ObjectId.h"

class ViewState : public SavedState {
public:
    static constexpr const ZUN::TypeDescriptor& kType = kViewStateTypeDescriptor;
    ViewState(IFSMTransitionHandler* handler, const char* name, CMacroController* owner);
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }

    // A handled label goes to the page's controller, or opens the label's dialog.
    void OnAction(const char* action) override;
    void SetOwner(CMacroController* owner) override;
    bool HasPackageHandler() const override { return true; }
    StateDataPackageHandler* GetPackageHandler() override { return &m_handler; }
    // Repeated every frame until the layer change commits.
    void Enter() override;
    // Waits until the page is shown.
    void FinishEnter() override;
    void Exit() override;
    // Waits until the layers are closed and no dialog is pending.
    void FinishExit() override;
    void Update() override;

    // Asks the layer manager for the state's layer once a visit.
    void PrepareLayer();
    Layers::ViewLayer* GetLayer(bool prepare);
    // The event to the page's controller, when there is one.
    void SendEventToPage(const char* event);

    // Descriptor properties.
    void SetView(const char* view) { m_request.view = view ? view : ""; }
    void SetController(const char* controller) { m_request.controller = controller ? controller : ""; }
    void SetViewParam(const PropertyStringList32& items) { ViewStateSettings::SetParam(m_settings.viewParams, items); }
    void SetControllerParam(const PropertyStringList32& items)
    {
        ViewStateSettings::SetParam(m_settings.controllerParams, items);
    }
    void SetAutoSkipTimeMillis(uint32_t millis) { m_settings.SetAutoSkip(millis); }
    void SetDialog(const PropertyStringList32& items) { m_settings.SetDialog(items, *this); }
    void SetDialogParam(const char* text) { m_settings.SetDialogParam(text); }
    void SetDialogTrigger(const char* text) { m_settings.SetDialogTrigger(text); }
    void SetDialogResponse(const PropertyStringList64& items) { m_settings.SetDialogResponse(items); }
    void SetDialogTransition(const PropertyStringList64& items) { m_settings.SetDialogTransition(items); }
    void AddActionName(const char* name) { AddAction(name); }

    const Layers::LayerRequest& GetRequest() const { return m_request; }
    const ZUN::TString& GetView() const { return m_request.view; }
    const Layers::LayerChangeParams& GetChangeParams() const { return m_changeParams; }
    ViewStateSettings& GetSettings() { return m_settings; }
    bool IsPrepared() const { return m_bPrepared; }

private:
    void FillChangeParams();

    Layers::LayerRequest m_request;
    Layers::ViewLayer* m_pLayer = nullptr;
    Layers::LayerChangeParams m_changeParams;
    bool m_bPrepared = false;
    ViewStateSettings m_settings;
    ViewStateDataPackageHandler m_handler;
};
