/*
 * Supplies the game options page with its table of switches and keeps a description label in step
 * with the focus. Each table row joins a switch's name to the event it raises and to a function
 * that reads its value from the options record; the base class receives the table at construction.
 * OnShow finds the label, and later focus changes and binds fill it through ShowDescriptionOf.
 */
#include "game/menu/views/GameOptionsView.h"

#include "game/dataviews/OptionRecords.h"
#include "libs/plixplayer/PlacedObjRef.h"
#include "libs/widget/Button.h"
#include "libs/widget/Label.h"
#include "libs/widget/Switch.h"

namespace {

using DataView::GameOptions;
using FrontEnd::OptionKind;

// The cast is unchecked, so the record passed to the table's functions must be a GameOptions.
const GameOptions& Game(const void* record) { return *static_cast<const GameOptions*>(record); }

// In the order the page hears its switches.
const FrontEnd::OptionSwitchRow kGameRows[] = {
    {"DrivingStyleSwitch", "DRIVING_STYLE_CHANGED", OptionKind::kGameStyle,
     [](const void* r) { return Game(r).DrivingStyle.Get64(); }},
    {"BrakingAssistanceSlider", "BRAKING_ASSISTANCE_CHANGED", OptionKind::kIndex,
     [](const void* r) { return uint64_t(uint32_t(Game(r).BrakingAssistance)); }},
    {"BrakingHelp", "BRAKING_HELP_CHANGED", OptionKind::kOnOff, [](const void* r) { return uint64_t(Game(r).BreakingHelp); }},
    {"StabilitySlider", "STABILITY_CHANGED", OptionKind::kOnOff, [](const void* r) { return uint64_t(Game(r).ESC); }},
    {"TransmissionSwitch", "AUTOMATIC_TRANSMISSION_CHANGED", OptionKind::kOnOff,
     [](const void* r) { return uint64_t(Game(r).AutomaticTransmission); }},
    {"PhysicalDamageSwitch", "PHYSICAL_DAMAGE_CHANGED", OptionKind::kIndex,
     [](const void* r) { return uint64_t(uint32_t(Game(r).DamageMultiplier)); }},
    {"OpponentsLevelSlider", "OPPONENTS_LEVEL_CHANGED", OptionKind::kIndex,
     [](const void* r) { return uint64_t(uint32_t(Game(r).OpponentsLevel)); }},
    {"RewindEffectSwitch", "REWIND_EFFECT_CHANGED", OptionKind::kIndex,
     [](const void* r) { return uint64_t(uint32_t(Game(r).RewindEffect)); }},
    {"LookToApex", "LOOK_TO_APEX_CHANGED", OptionKind::kOnOff, [](const void* r) { return uint64_t(Game(r).LookToApex); }},
};

} // namespace

GameOptionsView::GameOptionsView(CXR_ZFlashFile* movie, const ZUN::TString& name, View* parent)
    : OptionsPageView(movie, name, parent, "Controller/Game", kGameRows, std::size(kGameRows))
{
}

void GameOptionsView::OnShow()
{
    OptionsPageView::OnShow();
    m_pDescription = dynamic_cast<Widgets::Label*>(FindWidget(kDescriptionLabel));
    if (m_pDescription) m_pDescription->SetTextById("EMPTY_STRING", 0);
}

// A null switch, or one whose root is not a button, clears the text so that no old description
// lingers.
void GameOptionsView::ShowDescriptionOf(const Widgets::Switch* widget)
{
    if (!m_pDescription) return;
    const auto* button = widget ? dynamic_cast<const Widgets::Button*>(widget->GetRootWidget()) : nullptr;
    if (button) {
        m_pDescription->SetText(button->GetDescription());
    } else {
        TextLib::TextEntry empty;
        m_pDescription->SetText(empty);
    }
}

void GameOptionsView::OnFocusChanged(const CXR_ZPlacedObjRef& focus)
{
    OptionsPageView::OnFocusChanged(focus);
    for (const FrontEnd::OptionSwitchRow& row : kGameRows) {
        Widgets::Switch* widget = GetSwitches().Find(row.widget);
        Widgets::Widget* root = widget ? widget->GetRootWidget() : nullptr;
        // The focus arrives as a placed object, so it is matched against each switch's root
        // object.
        if (!root || !focus.Is(root->GetObject())) continue;
        ShowDescriptionOf(widget);
        // Sent only when the focus lands on one of the table's switches.
        SendEventToController("REFRESH", ZUN::GVariant());
        return;
    }
    ShowDescriptionOf(nullptr);
}

void GameOptionsView::BindDataRequesters(ZUN::CXR_MetadataRegistryContext* context)
{
    OptionsPageView::BindDataRequesters(context);
    // Describes the first switch before any focus change arrives. Until OnShow has found the
    // label, this call does nothing.
    ShowDescriptionOf(GetSwitches().Find(kGameRows[0].widget));
}
