/*
 * Compares the preset selected in the menu bar with the player's set-up and applies or deletes it
 * on confirmation. m_current is a copy of the player's preset, taken on activation and replaced
 * only when a preset is applied or the player's own is deleted. The selection is kept as a
 * position, not a pointer, and is looked up anew whenever it is needed. Activation, display and
 * focus changes all run through UpdateFromList into SelectEntry, which refills the records and
 * requests a refresh.
 */
#include "game/menu/controllers/CarSettingsPresetController.h"

#include "game/flow/modules/DefaultGlobalDynamicPresetModule.h"
#include "game/flow/modules/DefaultPlayerChoicesModule.h"
#include "game/menu/controllers/ControllerFrame.h"
#include "game/menu/controllers/SetupRecordFill.h"
#include "libs/db/Queries.h"
#include "libs/db/StageRecords.h"
#include "libs/widget/DynamicMenuBarPlayerImageDataView.h"

CarSettingsPresetController::CarSettingsPresetController(Widgets::View* page,
                                                         ZUN::CXR_MetadataRegistryContext* registry,
                                                         IFSMTransitionHandler* target, CMacroController* owner)
    : CarSettingsPage(page, registry, target, owner)
{
}

void CarSettingsPresetController::OnActivate()
{
    // Copied first, because both fills below read m_current.
    if (const IPlayerChoices* choices = GetChoices()) m_current = choices->GetPreset();
    m_ViewConf = DataView::CarSettingsViewConfiguration();
    m_ViewConf.ShowCompareBars = true;
    m_ViewConf.FocusOnTableButtons = true;
    Fill(&m_current, &m_current);
    UpdateFromList();
}

const DB::IIdealSettings* CarSettingsPresetController::GetSelectedEntry() const
{
    return SetupRecordFill::FindShownPreset(m_uiSelected, GetPresets(), false);
}

void CarSettingsPresetController::UpdateFromList()
{
    // The bar is tested here because GetSelectedMenuIndex gives 0 without it, which would look
    // like the first row. With entry 3 selected and no bar, 3 stays selected.
    if (FrontEnd::ExistingDataView<Widgets::DataView::DynamicMenuBarPlayerImageDataView>())
        m_uiSelected = size_t(GetSelectedMenuIndex());
    SelectEntry(m_uiSelected);
}

void CarSettingsPresetController::SelectEntry(size_t position)
{
    m_uiSelected = position;
    const DB::IIdealSettings* entry = GetSelectedEntry();
    const IGlobalDynamicPresetModule* presets = GetPresets();
    // Past the end of the list entry is null, so the button is greyed out.
    EnableNavBarButton("PCBTN_extra1", entry && presets && presets->IsDeletable(entry->GetId()));
    Fill(&m_current, entry);
    SetRefreshPending();
}

void CarSettingsPresetController::HandleEvent(const char* name, const ZUN::GVariant&)
{
    using FrontEnd::EventIs;
    if (EventIs(name, "VIEW_DISPLAYED"))
        UpdateFromList();
    else if (EventIs(name, "CONFIRM_DELETE"))
        Delete();
    else if (EventIs(name, "CONFIRM"))
        Apply();
}

void CarSettingsPresetController::OnLayerMessage(const LayerMessage& message)
{
    if (message.message.EqualsName("MENU_BAR_FOCUS_CHANGED"))
        UpdateFromList();
    else if (message.message.EqualsName("CONFIRM"))
        Apply();
}

void CarSettingsPresetController::Apply()
{
    const DB::IIdealSettings* entry = GetSelectedEntry();
    if (!entry) return;
    // Copied before AssignFrom overwrites m_current. When B is applied over A, the page then shows
    // B as the current preset and A as the compared one.
    const GameData::DynamicPreset previous = m_current;
    m_current.AssignFrom(*entry);
    Fill(&m_current, &previous);
    ApplyToPlayer(m_current);
    SetRefreshPending();
}

void CarSettingsPresetController::Delete()
{
    IGlobalDynamicPresetModule* presets = GetPresets();
    // A refused delete ends here, with the choices and records untouched and no save requested.
    if (!presets || !presets->Delete(m_ComparePreset.Key)) return;
    IPlayerChoices* choices = GetChoices();
    // The compared record still holds the deleted preset's key, as no Fill has run since; the Fill
    // below must stay after this test.
    if (choices && choices->GetPreset().GetId().IsEqual(m_ComparePreset.Key)) {
        // The player's own set-up is gone: the stage's ideal set-up, else the first stock one.
        const DB::Track* track = DB::FindTrack(choices->GetTrackKey());
        // A missing track and a track without a known ideal set-up both lead to stock set-up 0. If
        // that is missing too, m_current stays as it is.
        const DB::IIdealSettings* ideal = track ? DB::FindIdealSettings(track->m_oIdealPreset) : nullptr;
        if (!ideal) ideal = DB::GetIdealSettings(0);
        if (ideal) {
            m_current.AssignFrom(*ideal);
            ApplyToPlayer(m_current);
        }
    }
    // The position is unchanged, so it now names whichever entry took the deleted one's place, or
    // none if it was the last.
    Fill(&m_current, GetSelectedEntry());
    FireLabel("SAVE_GAME_STATE");
}
