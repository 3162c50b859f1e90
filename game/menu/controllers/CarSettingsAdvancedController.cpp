/*
 * Lets the player change a working copy of his preset, m_edited, while m_activationCopy keeps the
 * state from when the page opened. Each "UPDATE_SETTING" changes the working copy and refills the
 * shown m_Preset from it. The player's own preset is touched only by Cancel, when closing the page
 * with changes, and by Save, which also stores the copy in the chosen slot. Commands reach
 * HandleCommand both from page events and from layer messages. Save only marks the game state for
 * saving; Update fires the label.
 */
#include "game/menu/controllers/CarSettingsAdvancedController.h"

#include <cstdio>
#include <cstring>

#include "game/flow/modules/DefaultGlobalDynamicPresetModule.h"
#include "game/flow/modules/DefaultPlayerChoicesModule.h"
#include "game/menu/controllers/ControllerFrame.h"
#include "game/menu/controllers/SetupRecordFill.h"
#include "libs/db/Database.h"
#include "libs/db/progression/UnlockableMng.h"
#include "libs/widget/NamedParameters.h"
#include "platform/engine/String.h"

CarSettingsAdvancedController::CarSettingsAdvancedController(Widgets::View* page,
                                                             ZUN::CXR_MetadataRegistryContext* registry,
                                                             IFSMTransitionHandler* target, CMacroController* owner)
    : CarSettingsPage(page, registry, target, owner)
{
}

bool CarSettingsAdvancedController::UsesSlots() const
{
    ZUN::GVariant slots;
    // A missing parameter counts as false, so a page has to ask for slots explicitly; HasSlotBar
    // works the same way.
    return GetParameter("CarSettingsSlots", slots) && slots.GetBool();
}

bool CarSettingsAdvancedController::HasSlotBar() const
{
    ZUN::GVariant bar;
    return GetParameter(kSlotBarParameter, bar) && bar.GetBool();
}

ZUN::CObjectId CarSettingsAdvancedController::GetSlotId() const
{
    char name[32];
    // Slot 3 gives "CUSTOM_PRESET_03". The prefix takes 14 characters and an int at most 11, so
    // the 32 bytes hold any index with its terminator.
    std::snprintf(name, sizeof name, "CUSTOM_PRESET_%02d", int(m_iSlot));
    return ZUN::CObjectId(name);
}

void CarSettingsAdvancedController::OnActivate()
{
    if (const IPlayerChoices* choices = GetChoices()) {
        m_edited = choices->GetPreset();
        // A copy of its own is needed because Save changes the player's preset, and Reset must
        // still reach the values from activation.
        m_activationCopy = choices->GetPreset();
    }
    FillAll();
}

void CarSettingsAdvancedController::FillAll()
{
    m_ViewConf.ShowCompareBars = false;
    m_ViewConf.ShowEditSetting = false;
    m_ViewConf.ConfirmedSettingChanges = false;
    // The player's slots take the pad's focus from the rows only where a bar shows them on
    // the page; without one the pad would stay on the first row the page opened with.
    m_ViewConf.FocusOnTableButtons = !(UsesSlots() && HasSlotBar());
    Fill(&m_edited, nullptr);
}

void CarSettingsAdvancedController::HandleEvent(const char* name, const ZUN::GVariant& value)
{
    if (!name) return;
    using FrontEnd::EventIs;
    const size_t commandLength = std::strlen(kSaveCommand);
    // Equal first characters mean the name is at least that long, so reading the next one finds a
    // comma or the terminator. In "SAVE_CAR_SETTINGS,My car" the comma is at index 17 and the name
    // starts at 18; further commas belong to the name.
    if (std::strncmp(name, kSaveCommand, commandLength) == 0 && name[commandLength] == ',') {
        // The name after the first comma (UTF-8); the dialog's wide answer when the event
        // carries one.
        const std::u16string typed = value.GetType() == ZUN::GVariant::kWString
                                         ? std::u16string(value.GetWStringRef().c_str())
                                         : ZUN::Utf8ToUtf16(std::string(name + commandLength + 1));
        Save(typed);
    } else if (EventIs(name, "UPDATE_SETTING")) {
        const std::optional<SettingChange> change = SettingChange::Decode(value);
        if (!change) return;
        // From the first change on, the copy carries the temporary key and no longer that of the
        // preset it came from.
        m_edited.m_Data.m_oKey = ZUN::CObjectId(kTempPreset);
        m_edited.SetSettingValue(change->key, change->value);
        SetupRecordFill::FillPreset(m_Preset, &m_edited, GetPresets());
        SetRefreshPending();
    } else if (EventIs(name, "SELECTED_ROW")) {
        const ZUN::CObjectId key = ZUN::CObjectId::FromHash(value.GetObjectId());
        SetupRecordFill::FillVehiclePropertyById(m_VehicleProperty, key);
        m_aSelectedTexts[0] = m_VehicleProperty.Name;
        m_aSelectedTexts[1] = m_VehicleProperty.Description;
        m_aSelectedTexts[2] = m_VehicleProperty.LeftDescription;
        FrontEnd::RefreshPage(*this);
    } else if (EventIs(name, "SLIDER_BTN_PRESSED")) {
        OpenOrCloseEditBox();
    } else {
        // Names that are no command either are ignored here; the false result is not used.
        HandleCommand(ZUN::CObjectId(name));
    }
}

void CarSettingsAdvancedController::OnLayerMessage(const LayerMessage& message)
{
    if (message.message.EqualsName("MENU_BAR_FOCUS_CHANGED")) {
        // The index is kept because GetSlotId builds the slot's name from it later, when a preset
        // is named or saved.
        m_iSlot = GetSelectedMenuIndex();
        UpdateNavBar();
        SetRefreshPending();
        return;
    }
    HandleCommand(message.message);
}

bool CarSettingsAdvancedController::HandleCommand(const ZUN::CObjectId& command)
{
    if (command.EqualsName("CONFIRM"))
        NamePreset();
    else if (command.EqualsName("CANCEL"))
        Cancel();
    else if (command.EqualsName("RESET"))
        Reset();
    else
        return false;
    return true;
}

void CarSettingsAdvancedController::OpenOrCloseEditBox()
{
    // A press on the open box's own button confirms its value.
    if (m_ViewConf.ShowEditSetting) m_ViewConf.ConfirmedSettingChanges = true;
    // Focus is flipped rather than set, since its closed state depends on the page: with a slot
    // bar it goes from false to true on opening and back on closing, without one from true to
    // false and back.
    m_ViewConf.FocusOnTableButtons = !m_ViewConf.FocusOnTableButtons;
    m_ViewConf.ShowEditSetting = !m_ViewConf.ShowEditSetting;
    FrontEnd::RefreshPage(*this);
    EnableNavBarButton("PCBTN_extra1", !m_ViewConf.ShowEditSetting);
    EnableNavBarButton("PCBTN_extra2", !m_ViewConf.ShowEditSetting);
}

void CarSettingsAdvancedController::Cancel()
{
    if (m_ViewConf.ShowEditSetting) {
        // The open box closes and its value is dropped.
        m_ViewConf.ShowEditSetting = false;
        m_ViewConf.FocusOnTableButtons = true;
        m_ViewConf.ConfirmedSettingChanges = false;
        SetRefreshPending();
    } else {
        const IPlayerChoices* choices = GetChoices();
        // An unchanged set-up is not handed over, so the player keeps his preset under its own
        // key. The label below is fired in both cases.
        if (choices && choices->GetPreset().Differs(m_edited)) {
            m_edited.m_Data.m_oKey = ZUN::CObjectId(kTempPreset);
            m_edited.UpdateTexts();
            ApplyToPlayer(m_edited);
        }
        FireLabel("SAVE_AND_EXIT");
        FrontEnd::RefreshPage(*this);
    }
    EnableNavBarButton("PCBTN_extra1", !m_ViewConf.ShowEditSetting);
    EnableNavBarButton("PCBTN_extra2", !m_ViewConf.ShowEditSetting);
}

void CarSettingsAdvancedController::NamePreset()
{
    if (!UsesSlots()) return;
    const IGlobalDynamicPresetModule* presets = GetPresets();
    // Without a preset module this takes the overwrite branch too.
    FireLabel(presets && presets->HasRoom(GetSlotId()) ? "INSERT_PRESET_NAME" : "SLOT_OVERWRITE");
}

void CarSettingsAdvancedController::Save(const std::u16string& name)
{
    // An empty name: the preset takes the localised "CUSTOM_PRESET"; a longer one is cut to
    // the preset's name field.
    m_edited.Initialize(GetSlotId(), name.empty() ? nullptr : name.c_str());
    m_edited.SetEmpty(false);
    if (IGlobalDynamicPresetModule* presets = GetPresets())
        if (const GameData::DynamicPreset* stored = presets->Store(m_edited)) m_edited = *stored;
    SetupRecordFill::FillPreset(m_Preset, &m_edited, GetPresets());
    ApplyToPlayer(m_edited);
    m_bSavePending = true;
}

void CarSettingsAdvancedController::Reset()
{
    // FillAll also puts the view switches back, so an open edit box closes and its value is
    // dropped.
    m_edited = m_activationCopy;
    FillAll();
    SetRefreshPending();
}

void CarSettingsAdvancedController::Update(float dt)
{
    // The time adds up over all updates of this object and is not restarted by OnActivate or
    // Reset. dt has to be in seconds to match the limit of 600.
    if (m_bTimerArmed) {
        m_fTimer += dt;
        if (m_fTimer >= kTenMinutes) {
            if (dblib::UnlockableMng* achievements = DB::GetAchievements())
                achievements->NotifyEvent(kTenMinutesEvent, true);
            // Disarmed even when there is no achievements manager, so the event is tried only
            // once.
            m_bTimerArmed = false;
        }
    }
    CarSettingsPage::Update(dt);
    if (m_bSavePending) {
        // Cleared before the label is fired, so one save gives one "SAVE_GAME_STATE" even if the
        // label leads back here.
        m_bSavePending = false;
        FireLabel("SAVE_GAME_STATE");
    }
}
