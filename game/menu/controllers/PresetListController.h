// The menu bar of car set-up presets beside the preset page: one button per listed preset
// (all presets but the player's empty slots, or only the player's slots with the parameter
// "CustomPresetsOnly"), numbered from 1, the focus on the player's current preset when it is
// listed. The bar's selection is passed on to the other pages ("MENU_BAR_FOCUS_CHANGED"), and
// its choice confirms the preset there ("CONFIRM").
#pragma once
#include <cstddef>

#include "fsm/ViewController.h"
#include "game/menu/controllers/ControllerClassDescriptors.h"

class IGlobalDynamicPresetModule;
namespace DB {
class IIdealSettings;
}

class PresetListController : public ViewController {
public:
    static constexpr const ZUN::TypeDescriptor& kType = FrontEnd::kPresetListControllerType;

    PresetListController(Widgets::View* page, ZUN::CXR_MetadataRegistryContext* registry,
                         IFSMTransitionHandler* target, CMacroController* owner);
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }

    // "CustomPresetsOnly", when given, then the list.
    void OnActivate() override;
    // "UPDATE_SELECTED_BUTTON" (value: the index): the bar's focus moves there and the other
    // pages hear of it; "MenuBarItemSelected": the other pages hear "CONFIRM"; "BACK" is
    // fired as the flow's label.
    void HandleEvent(const char* name, const ZUN::GVariant& value) override;
    // The shared player-image menu bar takes the list; nothing without it. Without the
    // player's choices no preset is current and the focus is the first button.
    virtual void FillList();

    bool IsCustomOnly() const { return m_bCustomPresetsOnly; }

private:
    bool m_bCustomPresetsOnly = false;
};
