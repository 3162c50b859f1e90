// What the three car set-up pages share: the records their page binds under "Controller"
// (the current and the compared preset, the car's tunable properties, the selected property,
// the tyre, the view switches, the hot-seat player and his name), how a preset fills them,
// how a preset is given to the player, and the navigation bar's description. The overview,
// the editing page and the preset page each add their own events.
#pragma once
#include <cstdint>

#include "fsm/ViewController.h"
#include "game/dataviews/SetupRecords.h"
#include "game/menu/controllers/PublishedNames.h"
#include "libs/genericlib/MetadataRegistration.h"
#include "libs/text/TextEntry.h"

class IGlobalDynamicPresetModule;
class IPlayerChoices;
namespace DB {
class IIdealSettings;
}
namespace GameData {
class DynamicPreset;
}

class CarSettingsPage : public ViewController {
public:
    // No hot-seat player shown.
    static constexpr int32_t kNoPlayer = 4;

    CarSettingsPage(Widgets::View* page, ZUN::CXR_MetadataRegistryContext* registry, IFSMTransitionHandler* target,
                    CMacroController* owner);
    ~CarSettingsPage() override = default;

    // A pending refresh makes the page read its values again.
    void Update(float dt) override;

    const DataView::Preset& GetPresetRecord() const { return m_Preset; }
    const DataView::Preset& GetComparePresetRecord() const { return m_ComparePreset; }
    const DataView::VehiclePropertiesSet& GetProperties() const { return m_VehiclePropertiesSet; }
    const DataView::VehicleProperty& GetSelectedProperty() const { return m_VehicleProperty; }
    const DataView::Tyre& GetTyre() const { return m_Tyre; }
    const DataView::CarSettingsViewConfiguration& GetViewConf() const { return m_ViewConf; }
    int32_t GetPlayerIndex() const { return m_iPlayerIndex; }
    const TextLib::TextEntry& GetDriverName() const { return m_DriverName; }
    bool IsRefreshPending() const { return m_bRefreshPending; }

    ZUN_METADATA_DECLARE(CarSettingsPage);

protected:
    IPlayerChoices* GetChoices() const;
    IGlobalDynamicPresetModule* GetPresets() const;
    // The records from the preset (null: the preset record keeps its values) and the compared
    // one (null: none), the player's car, his tyre and, with more than one player, the
    // player whose turn it is.
    void Fill(const DB::IIdealSettings* current, const DB::IIdealSettings* compared);
    // The player takes the preset when it differs from his own; the set-up box of the race,
    // when one is reachable, takes its values. False when nothing changed.
    bool ApplyToPlayer(const GameData::DynamicPreset& preset);
    // The dynamic menu bar's selected item's description goes to the navigation bar.
    void UpdateNavBar();
    // The index the shared player-image menu bar has selected; 0 without it.
    int32_t GetSelectedMenuIndex() const;
    // The navigation bar's button is enabled or greyed out.
    static void EnableNavBarButton(const char* name, bool enabled);
    void SetRefreshPending() { m_bRefreshPending = true; }

    DataView::Preset m_Preset;
    DataView::Preset m_ComparePreset;
    DataView::VehiclePropertiesSet m_VehiclePropertiesSet;
    DataView::VehicleProperty m_VehicleProperty;
    DataView::Tyre m_Tyre;
    DataView::CarSettingsViewConfiguration m_ViewConf;
    int32_t m_iPlayerIndex = kNoPlayer;
    TextLib::TextEntry m_DriverName;

private:
    FrontEnd::PublishedNames m_published;
    bool m_bRefreshPending = false;
};
