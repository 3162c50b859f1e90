// The page controller of the dynamic menu bar several front-end pages show above their
// content. Its buttons come from the shared "DynamicMenuBarDataView" (else the
// "DynamicMenuBarNewDataView"), filled from the button list its parameter
// "DynMenuBarButtonList" names on every state; it keeps the data view's current item in
// step with the focus and fires the response of the item the player chooses.
#pragma once
#include "fsm/ViewController.h"
#include "libs/genericlib/TypeDescriptor.h"

namespace FrontEnd {
inline constexpr ZUN::TypeDescriptor kDynamicMenuBarControllerType{"DynamicMenuBarController", &ViewController::kType};
}

class DynamicMenuBarController : public ViewController {
public:
    static constexpr const ZUN::TypeDescriptor& kType = FrontEnd::kDynamicMenuBarControllerType;

    DynamicMenuBarController(Widgets::View* page, ZUN::CXR_MetadataRegistryContext* registry,
                             IFSMTransitionHandler* target, CMacroController* owner)
        : ViewController(page, registry, target, owner)
    {
    }
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }

    // Both rebuild the bar's items (a page kept across states gets each state's list).
    void OnActivate() override { RefreshMenuBar(); }
    void OnRebind() override { RefreshMenuBar(); }
    // "UPDATE_SELECTED_BUTTON…": the data view's current item becomes the value, every
    // other page hears "MENU_BAR_FOCUS_CHANGED" and the data view commits.
    // "MenuBarItemSelected…": the chosen item's response is fired as the flow's label when
    // the item exists, has a response and is neither disabled nor locked.
    void HandleEvent(const char* name, const ZUN::GVariant& value) override;

    // The items from the button list "DynMenuBarButtonList" names, committed; nothing
    // without the parameter, without either data view or for a list the database lacks.
    void RefreshMenuBar();
};
