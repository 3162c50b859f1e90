/*
 * Keeps the records a set-up page binds to and moves presets between them and the player's
 * choices. The constructor publishes the object, Fill loads presets, car, tyre and player into the
 * members, and ApplyToPlayer goes the other way, from a preset to the choices and the race's
 * set-up box. Filling does not redraw the page: a derived class sets the refresh flag, and the
 * next Update acts on it. The menu and navigation bars are shared data views that may be absent,
 * and the helpers for them then change nothing.
 */
#include "game/menu/controllers/CarSettingsPage.h"

#include <vector>

#include "game/flow/modules/DefaultGlobalDynamicPresetModule.h"
#include "game/flow/modules/DefaultPlayerChoicesModule.h"
#include "game/flow/modules/DefaultVehicleBoxSettingsModule.h"
#include "game/gamedata/playermade/DynamicPreset.h"
#include "game/menu/controllers/ControllerFrame.h"
#include "game/menu/controllers/SetupRecordFill.h"
#include "libs/db/Pilot.h"
#include "libs/db/Queries.h"
#include "libs/widget/DynamicMenuBarDataView.h"
#include "libs/widget/DynamicMenuBarPlayerImageDataView.h"
#include "libs/widget/NavBarDataView.h"

// Bindings find the records by the quoted names, so a C++ member can be renamed freely but its
// quoted name is part of the contract with the page.
ZUN_METADATA_DEFINE(CarSettingsPage, "CarSettingsPage")
{
    c.NoInstancer();
    c.SavedByDefault(false);
    c.Member("Preset", &CarSettingsPage::m_Preset);
    c.Member("ComparePreset", &CarSettingsPage::m_ComparePreset);
    c.Member("VehiclePropertiesSet", &CarSettingsPage::m_VehiclePropertiesSet);
    c.Member("VehicleProperty", &CarSettingsPage::m_VehicleProperty);
    c.Member("Tyre", &CarSettingsPage::m_Tyre);
    c.Member("ViewConf", &CarSettingsPage::m_ViewConf);
    c.Member("PlayerIndex", &CarSettingsPage::m_iPlayerIndex);
    c.Member("DriverName", &CarSettingsPage::m_DriverName);
}

CarSettingsPage::CarSettingsPage(Widgets::View* page, ZUN::CXR_MetadataRegistryContext* registry,
                                 IFSMTransitionHandler* target, CMacroController* owner)
    : ViewController(page, registry, target, owner), m_published(registry)
{
    m_published.Publish(FrontEnd::PublishedNames::kController, this);
}

void CarSettingsPage::Update(float)
{
    if (!m_bRefreshPending) return;
    // Cleared before the refresh, so a request raised while the page refreshes survives to the
    // next Update. Several requests between two updates cost one refresh.
    m_bRefreshPending = false;
    FrontEnd::RefreshPage(*this);
}

IPlayerChoices* CarSettingsPage::GetChoices() const { return FrontEnd::GetModule<IPlayerChoices>(*this); }

IGlobalDynamicPresetModule* CarSettingsPage::GetPresets() const
{
    return FrontEnd::GetModule<IGlobalDynamicPresetModule>(*this);
}

void CarSettingsPage::Fill(const DB::IIdealSettings* current, const DB::IIdealSettings* compared)
{
    // The two preset records need no player choices and come first; without choices the
    // properties, tyre, player index and name keep their earlier values.
    const IGlobalDynamicPresetModule* presets = GetPresets();
    SetupRecordFill::FillPreset(m_Preset, current, presets);
    SetupRecordFill::FillPreset(m_ComparePreset, compared, presets);
    const IPlayerChoices* choices = GetChoices();
    if (!choices) return;
    SetupRecordFill::FillVehiclePropertyList(m_VehiclePropertiesSet, SetupRecordFill::GetPlayerVehicle(*choices));
    SetupRecordFill::FillPlayerTyre(m_Tyre, *choices);
    const bool hotSeat = choices->GetNumPlayers() > 1;
    // With two players and slot 1 to move, the index is 1 and the name is that of slot 1. With one
    // player the index is kNoPlayer (4), yet the name still comes from slot 0.
    const int32_t slot = hotSeat ? choices->GetCurrentSlot() : 0;
    m_iPlayerIndex = hotSeat ? slot : kNoPlayer;
    if (const DB::IPilot* driver = DB::FindPilot(choices->GetPilotKey(slot))) m_DriverName = driver->GetCompleteName();
}

bool CarSettingsPage::ApplyToPlayer(const GameData::DynamicPreset& preset)
{
    IPlayerChoices* choices = GetChoices();
    // An equal preset stops here, so neither the choices nor the set-up box is written again.
    if (!choices || !choices->GetPreset().Differs(preset)) return false;
    choices->SetPreset(preset);
    // The race's set-up box, while a race holds one; the race reads the choices' preset
    // when it is built, so a set-up made before it needs no box.
    if (IVehicleBoxSettingsModule* box = FrontEnd::GetModule<IVehicleBoxSettingsModule>(*this)) {
        std::vector<IVehicleBoxSettingsModule::SettingValue> values;
        // Gaps in the settings are skipped. Negative values become 0 before the unsigned
        // conversion, where -3 would otherwise turn into 4294967293.
        for (size_t i = 0; i < preset.GetSettingCount(); ++i)
            if (const DB::IIdealSettingPair* pair = preset.GetSetting(i))
                values.push_back({pair->GetKey(), uint32_t(pair->GetValue() < 0 ? 0 : pair->GetValue())});
        box->ApplySettings(values);
    }
    return true;
}

void CarSettingsPage::UpdateNavBar()
{
    auto* bar = FrontEnd::ExistingDataView<Widgets::DataView::DynamicMenuBarDataView>();
    if (!bar) return;
    const int32_t index = bar->CurrentFocus.Get();
    // The sign is tested before the cast, since -1 as size_t would be a huge index. An empty bar
    // fails the second test at any focus.
    if (index < 0 || size_t(index) >= bar->Buttons.GetCount()) return;
    bar->Buttons.SetChanged(true);
    FrontEnd::ChangeNavBarDescription(bar->Buttons.Row(size_t(index)).Description.Get());
}

int32_t CarSettingsPage::GetSelectedMenuIndex() const
{
    const auto* bar = FrontEnd::ExistingDataView<Widgets::DataView::DynamicMenuBarPlayerImageDataView>();
    // A negative focus also gives 0, so the result can be cast to an unsigned position.
    return bar && bar->CurrentFocus.Get() > 0 ? bar->CurrentFocus.Get() : 0;
}

void CarSettingsPage::EnableNavBarButton(const char* name, bool enabled)
{
    Widgets::DataView::NavBarDataView* bar = Widgets::DataView::GetNavBarDataView();
    Widgets::DataView::Button* button = bar ? bar->Buttons.FindButton(name) : nullptr;
    // A button is found only through a bar, so this one test covers both pointers for the lines
    // below.
    if (!button) return;
    button->State.Set(enabled ? CXR_ZOMultiStateObject::kDefault : CXR_ZOMultiStateObject::kDisabled);
    button->State.SetChanged(true);
    bar->CommitChanges();
}
