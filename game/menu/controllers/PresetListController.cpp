/*
 * Fills a shared menu bar with the car set-up presets and relays its events to the other page
 * layers. OnActivate reads the filter parameter and then calls FillList, which rebuilds all
 * buttons and commits them together. HandleEvent keeps the bar's focus current and posts messages;
 * it does not itself change the player's preset.
 */
#include "game/menu/controllers/PresetListController.h"

#include <string>

#include "game/flow/modules/DefaultGlobalDynamicPresetModule.h"
#include "game/flow/modules/DefaultPlayerChoicesModule.h"
#include "game/menu/controllers/ControllerFrame.h"
#include "game/menu/controllers/SetupRecordFill.h"
#include "libs/db/IdealSettings.h"
#include "libs/db/Queries.h"
#include "libs/widget/DynamicMenuBarPlayerImageDataView.h"

PresetListController::PresetListController(Widgets::View* page, ZUN::CXR_MetadataRegistryContext* registry,
                                           IFSMTransitionHandler* target, CMacroController* owner)
    : ViewController(page, registry, target, owner)
{
}

void PresetListController::OnActivate()
{
    ZUN::GVariant customOnly;
    // Read before the list is built, because FillList filters by it. Without the parameter the
    // flag keeps its value.
    if (GetParameter("CustomPresetsOnly", customOnly)) m_bCustomPresetsOnly = customOnly.GetBool();
    FillList();
}

void PresetListController::HandleEvent(const char* name, const ZUN::GVariant& value)
{
    if (FrontEnd::EventIs(name, "UPDATE_SELECTED_BUTTON")) {
        auto* bar = FrontEnd::ExistingDataView<Widgets::DataView::DynamicMenuBarPlayerImageDataView>();
        if (!bar) return;
        bar->CurrentFocus.Set(value.GetInt());
        // Marks the focus as changed even when the index equals the one already held.
        bar->CurrentFocus.SetChanged(true);
        FrontEnd::PostLayerMessage(*this, "MENU_BAR_FOCUS_CHANGED", "*");
        bar->CommitChanges();
    } else if (FrontEnd::EventIs(name, "MenuBarItemSelected")) {
        // The message carries no index; the selection was announced earlier by
        // "MENU_BAR_FOCUS_CHANGED".
        FrontEnd::PostLayerMessage(*this, "CONFIRM", "*");
    } else if (FrontEnd::EventIs(name, "BACK")) {
        FireLabel("BACK");
    }
}

// Works in two passes over FindShownPreset with the same arguments: the first counts the presets,
// the second fills one button for each.
void PresetListController::FillList()
{
    auto* bar = FrontEnd::ExistingDataView<Widgets::DataView::DynamicMenuBarPlayerImageDataView>();
    if (!bar) return;
    const IPlayerChoices* choices = FrontEnd::GetModule<IPlayerChoices>(*this);
    const ZUN::CObjectId current = choices ? choices->GetPreset().GetId() : ZUN::CObjectId();
    const IGlobalDynamicPresetModule* presets = FrontEnd::GetModule<IGlobalDynamicPresetModule>(*this);
    bar->Buttons.Clear();
    bar->Buttons.SetChanged(true);
    // Counting stops at the first index without a preset: with three shown, 0 to 2 are found, 3 is
    // not, and the count is 3.
    size_t count = 0;
    while (SetupRecordFill::FindShownPreset(count, presets, m_bCustomPresetsOnly)) ++count;
    bar->Buttons.Resize(count);
    // The first button is the fallback; the loop below overrides it when the current preset is
    // listed.
    bar->InitialFocus.Set(0);
    bar->InitialFocus.SetChanged(true);
    bar->CurrentFocus.Set(0);
    bar->CurrentFocus.SetChanged(true);
    for (size_t k = 0; k < count && k < bar->Buttons.GetCount(); ++k) {
        // Not checked for null, as the counting pass found a preset at each index below count. The
        // filter and module must therefore stay the same in both passes.
        const DB::IIdealSettings* preset = SetupRecordFill::FindShownPreset(k, presets, m_bCustomPresetsOnly);
        // Without choices, current is only a default id, so the comparison is skipped.
        if (choices && preset->GetId().IsEqual(current)) {
            bar->InitialFocus.Set(int32_t(k));
            bar->CurrentFocus.Set(int32_t(k));
        }
        Widgets::DataView::ButtonPlayerImageObject& button = bar->Buttons.Row(k);
        TextLib::TextEntry number;
        // Labels start at 1: index 0 shows "1".
        const std::string digits = std::to_string(k + 1);
        number.SetText(std::u16string(digits.begin(), digits.end()));
        button.Text.Set(number);
        button.Description.Set(preset->GetDescription());
        button.LongDescription.Set(preset->GetName());
        button.State.Set(CXR_ZOMultiStateObject::kDefault);
        button.Visible.Set(true);
        button.Image.Set(nullptr);
        button.PlayerImage.Set(nullptr);
        button.NewObjectVisible.Set(false);
        button.SetChangedTree(true);
    }
    // Also reached with no presets, so the bar then commits an empty list with focus 0.
    bar->CommitChanges();
}
