// The HUD controllers' family: a controller feeds one widget from the game each frame. The
// view that owns the widget builds the controller, hands it the widget (and the vehicle it
// reports on), enables it and updates it once per frame.
#pragma once
#include "libs/gamelib/BaseVehicle.h"

template <typename W>
class TControllerBase {
public:
    using WidgetType = W;

    virtual ~TControllerBase() = default;
    virtual void SetEnabled(bool on) { enabled = on; }
    virtual void SetWidget(W* w) { widget = w; }
    // One frame of dt seconds; the base does nothing.
    virtual void Update(float dt) {}
    // A two-argument hook no controller of the family uses.
    virtual void OnHook(int, int) {}

    W* GetWidget() const { return widget; }
    bool IsEnabled() const { return enabled; }

protected:
    // Enabling with visibility: the widget is shown exactly while the controller is enabled,
    // and its movie binding is enabled the same.
    void SetEnabledShowingWidget(bool on)
    {
        enabled = on;
        if (!widget) return;
        widget->SetVisible(on);
        widget->CXR_ZCallbackInterface::SetEnabled(on);
    }

    W* widget = nullptr;
    bool enabled = true;
};

template <typename W>
class TVehicleTargetController : public TControllerBase<W> {
public:
    virtual void SetTarget(CXR_BaseVehicle* vehicle) { target = vehicle; }
    CXR_BaseVehicle* GetTarget() const { return target; }

protected:
    CXR_BaseVehicle* target = nullptr;
};
