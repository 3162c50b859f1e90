// The car set-up page on which the player changes the values of his set-up: a row's button
// opens the edit box beside it and its button closes it with the new value; the changed
// set-up is given to the player as his own unnamed preset when he leaves, or saved in one of
// his preset slots under a name. Ten minutes on the page count for the achievements.
//
// Page events: "UPDATE_SETTING" (value: SettingChange's text), "SELECTED_ROW" (value: the
// property's id), "SLIDER_BTN_PRESSED", "SAVE_CAR_SETTINGS,<name>" (the naming dialog's
// answer). "CONFIRM", "CANCEL" and "RESET" come as layer messages from the navigation bar, or
// as the page's own events from its buttons; "MENU_BAR_FOCUS_CHANGED" as a layer message.
#pragma once
#include <cstdint>
#include <string>

#include "game/gamedata/playermade/DynamicPreset.h"
#include "game/menu/controllers/CarSettingsPage.h"
#include "game/menu/controllers/ControllerClassDescriptors.h"

class CarSettingsAdvancedController : public CarSettingsPage {
public:
    static constexpr const ZUN::TypeDescriptor& kType = FrontEnd::kCarSettingsAdvancedControllerType;
    // The unnamed preset a changed set-up becomes.
    static constexpr const char* kTempPreset = "TempPreset";
    static constexpr const char* kSaveCommand = "SAVE_CAR_SETTINGS";
    static constexpr const char* kTenMinutesEvent = "CAR_SETTINGS_10_MINUTES";
    static constexpr float kTenMinutes = 600.0f;
    // The controller parameter (bool) telling that the page shows the player's slots in a
    // bar of its own, which holds the pad's focus while the edit box is closed.
    static constexpr const char* kSlotBarParameter = "CarSettingsSlotBar";

    using SettingChange = DataView::SettingChange;

    CarSettingsAdvancedController(Widgets::View* page, ZUN::CXR_MetadataRegistryContext* registry,
                                  IFSMTransitionHandler* target, CMacroController* owner);
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }

    // The player's preset becomes the edited one and the copy "RESET" goes back to; fill.
    void OnActivate() override;
    void HandleEvent(const char* name, const ZUN::GVariant& value) override;
    void OnLayerMessage(const LayerMessage& message) override;
    // The ten minutes' count, a pending refresh, then a pending save fires "SAVE_GAME_STATE".
    void Update(float dt) override;

    const GameData::DynamicPreset& GetEditedPreset() const { return m_edited; }
    bool IsEditBoxOpen() const { return m_ViewConf.ShowEditSetting; }
    bool IsSavePending() const { return m_bSavePending; }
    bool IsTimerArmed() const { return m_bTimerArmed; }
    // The selected property's name, description and end labels' text block.
    const TextLib::TextEntry& GetSelectedText(size_t i) const { return m_aSelectedTexts[i < 3 ? i : 2]; }
    // The slot "CONFIRM" names: "CUSTOM_PRESET_%02d" of the menu bar's selected index.
    ZUN::CObjectId GetSlotId() const;

private:
    // Everything from the edited preset, the view switches back to their start.
    void FillAll();
    void OpenOrCloseEditBox();
    void Cancel();
    void NamePreset();
    void Save(const std::u16string& name);
    void Reset();
    // "CONFIRM", "CANCEL" and "RESET" from either way; false for another name.
    bool HandleCommand(const ZUN::CObjectId& command);
    bool UsesSlots() const;
    bool HasSlotBar() const;

    GameData::DynamicPreset m_edited;
    GameData::DynamicPreset m_activationCopy;
    TextLib::TextEntry m_aSelectedTexts[3];
    int32_t m_iSlot = 0;
    bool m_bSavePending = false;
    float m_fTimer = 0.0f;
    bool m_bTimerArmed = true;
};
