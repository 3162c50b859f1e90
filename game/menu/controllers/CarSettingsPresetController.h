// The car set-up page on which the player picks one of the presets listed in the menu bar
// beside it: the chosen preset's values are shown as bars against the current set-up, and
// the player applies it ("CONFIRM") or deletes it when it is one of his own
// ("CONFIRM_DELETE"). The page follows the list's selection ("MENU_BAR_FOCUS_CHANGED").
#pragma once
#include <cstddef>

#include "game/gamedata/playermade/DynamicPreset.h"
#include "game/menu/controllers/CarSettingsPage.h"
#include "game/menu/controllers/ControllerClassDescriptors.h"

class CarSettingsPresetController : public CarSettingsPage {
public:
    static constexpr const ZUN::TypeDescriptor& kType = FrontEnd::kCarSettingsPresetControllerType;

    CarSettingsPresetController(Widgets::View* page, ZUN::CXR_MetadataRegistryContext* registry,
                                IFSMTransitionHandler* target, CMacroController* owner);
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }

    void OnActivate() override;
    // "VIEW_DISPLAYED": the list's selection again; "CONFIRM_DELETE" deletes the compared
    // preset; "CONFIRM" (also as the page's own event) applies it.
    void HandleEvent(const char* name, const ZUN::GVariant& value) override;
    void OnLayerMessage(const LayerMessage& message) override;

    const GameData::DynamicPreset& GetCurrent() const { return m_current; }
    // The list's entry at that position (the shown presets counted as the list page counts
    // them) becomes the compared preset; the navigation bar's delete is enabled for the
    // player's own presets only.
    void SelectEntry(size_t position);
    // The preset of the selected entry; null past the list.
    const DB::IIdealSettings* GetSelectedEntry() const;

private:
    // The menu bar's selection, when the bar is there; else the entry selected before.
    void UpdateFromList();
    void Apply();
    void Delete();

    GameData::DynamicPreset m_current;
    size_t m_uiSelected = 0;
};
