// The car set-up overview before a stage: the player's current preset over the rows of his
// car's tunable properties, with his tyre; nothing on it is edited. Entering it counts for the
// game's achievements ("ENTERED_CAR_SETTINGS").
#pragma once
#include "game/menu/controllers/CarSettingsPage.h"
#include "game/menu/controllers/ControllerClassDescriptors.h"

class CarSettingsController : public CarSettingsPage {
public:
    static constexpr const ZUN::TypeDescriptor& kType = FrontEnd::kCarSettingsControllerType;
    static constexpr const char* kEnteredEvent = "ENTERED_CAR_SETTINGS";

    CarSettingsController(Widgets::View* page, ZUN::CXR_MetadataRegistryContext* registry,
                          IFSMTransitionHandler* target, CMacroController* owner);
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }

    // The player's preset fills the page (every view switch off), then the navigation bar.
    void OnActivate() override;
    // "VIEW_DISPLAYED": the navigation bar again. The page's ways on, "ADVANCED" (the editing
    // page), "PRESETS", "SHOWROOM" and "BACK", are fired as the flow's labels, and "START"
    // where the flow's state offers the stage's start.
    // (ControllerParam "StartEntry,bool,true": the set-up leads to a race; without it the
    // page's "BTN_start" is hidden and out of the navigation.)
    void HandleEvent(const char* name, const ZUN::GVariant& value) override;
    // "MENU_BAR_FOCUS_CHANGED": the navigation bar again.
    void OnLayerMessage(const LayerMessage& message) override;
    bool HasStartEntry() const;
};
