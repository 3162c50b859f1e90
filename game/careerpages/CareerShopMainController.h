// The career shop's entry page: its menu bar (a database button list over the shared
// "DynamicMenuBarNewDataView") leads to the shops of cars, liveries and colours, each marked
// while it holds something new, the focused one described in the bottom bar.
#pragma once
#include <cstdint>

#include "fsm/ViewController.h"

inline constexpr ZUN::TypeDescriptor kCareerShopMainControllerType{"CareerShopMainController", &ViewController::kType};

class CareerShopMainController : public ViewController {
public:
    static constexpr const ZUN::TypeDescriptor& kType = kCareerShopMainControllerType;

    using ViewController::ViewController;
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }

    // The running tutorial's shop list, else the page's ("DynMenuBarButtonList"); the new
    // marks of the first three entries (cars, liveries, colours).
    void OnActivate() override;
    // "UPDATE_SELECTED_BUTTON" (the bottom bar shows entry n), "MenuBarItemSelected" and
    // "CONFIRM" (the entry's response is fired, unless it is locked) and "BACK".
    void HandleAction(const char* name, const ZUN::GVariant& value, const ZUN::CObjectId& sender) override;

    int32_t GetFocusedButton() const { return m_iFocusedButton; }

private:
    void ShowEntry(int32_t index);
    void Enter(int32_t index);

    int32_t m_iFocusedButton = 0;
};
