// The nation list page: the shared new-style menu bar ("DynamicMenuBarNewDataView") holds
// one button per nation of the game database, in its order, each showing the nation's big
// flag, none marked new, focused on the first. The page publishes nothing of its own; of
// its events it answers only its way back: which nation a press means is left to the flow
// and its menu bar.
#pragma once

#include "game/menu/controllers/ControllerClassDescriptors.h"

class NationListController : public ViewController {
public:
    static constexpr const ZUN::TypeDescriptor& kType = FrontEnd::kNationListControllerType;

    using ViewController::ViewController;
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }

    // The menu bar's buttons, one a nation; nothing without the menu bar.
    void OnActivate() override;
    // "BACK" (the pad's back on "PCBTN_BACK") leaves the page: the label "BACK".
    void HandleEvent(const char* name, const ZUN::GVariant& value) override;
};
