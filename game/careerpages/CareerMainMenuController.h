// The hub page of a running career: the career at a glance (season, reputation level,
// completion, the current event with its rally and programme), an information panel shown
// one second after the player rests on the events, garage or office button, and, while the
// page is open, the career's debug cheats.
#pragma once
#include <array>
#include <cstdint>
#include <map>
#include <string>

#include "fsm/ViewController.h"

namespace DataView {
class CareerMainMenuDataView;
}

inline constexpr ZUN::TypeDescriptor kCareerMainMenuControllerType{"CareerMainMenuController", &ViewController::kType};

class CareerMainMenuController : public ViewController {
public:
    static constexpr const ZUN::TypeDescriptor& kType = kCareerMainMenuControllerType;
    // The panels: the current event, the garage's research slots, the office's negotiation
    // slots, or none.
    enum PanelKind : int32_t { kEventPanel = 0, kResearchPanel = 1, kNegotiationPanel = 2, kNoPanel = 3 };
    // Seconds the focus rests on a button before its panel shows.
    static constexpr float kPanelDelay = 1.0f;
    // The debug cheats the page owns, by number.
    static constexpr std::array<int32_t, 7> kCheatNumbers{12, 13, 14, 15, 16, 17, 24};
    // Respect each manufacturer gains from the respect cheat.
    static constexpr int32_t kCheatRespect = 25;

    // Registers the cheats, refreshes the career's statistics and reports the visit.
    CareerMainMenuController(Widgets::View* page, ZUN::CXR_MetadataRegistryContext* registry,
                             IFSMTransitionHandler* target, CMacroController* owner);
    // The cheats go with the page.
    ~CareerMainMenuController() override;
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }

    // The career summary filled; both panels hidden until the focus rests on a button.
    void OnActivate() override;
    // The panel timer.
    void Update(float dt) override;
    // "UPDATE_SELECTED_BUTTON" (the index of the menu-bar button with the focus) picks the
    // panel and restarts the timer; "VIEW_DISPLAYED" opens at most one first-time dialog; "BACK" fires "BACK"; "MenuBarItemSelected" fires the
    // chosen button's response (the page's bar is its own); other events are ignored.
    void HandleEvent(const char* name, const ZUN::GVariant& value) override;
    void HandleAction(const char* name, const ZUN::GVariant& value, const ZUN::CObjectId& sender) override;

    // The cheat of that number, as the cheat manager runs it.
    void RunCheat(int32_t number);

    PanelKind GetPanelKind() const { return m_panelKind; }
    bool IsPanelPending() const { return m_bPanelPending; }
    uint32_t GetSelectedButton() const { return m_uiSelectedButton; }

    // The page's data view, when the layer manager keeps one.
    static DataView::CareerMainMenuDataView* GetDataView();

    // The first of the hub's dialogs still to show, through the page's dialog helper: the
    // tutorial step's dialog (once per step, while the tutorial runs), then the first-time
    // dialogs of the first respect applied ("FirstTimeQelRespect") and of the first team
    // championship won ("FirstTimeQelChampion"), each once per career. One at most for each
    // display of the page; nothing without the tutorial module.
    void ShowFirstTimeDialogs();

private:
    void FillSummary(DataView::CareerMainMenuDataView& view) const;
    // The panel of the menu-bar button at that index, by its name.
    PanelKind PanelOfButton(uint32_t index) const;
    void GrantCheatReward(const char* reward);
    void BuyAllCars();
    void AddRespectEverywhere();

    uint32_t m_uiSelectedButton = 0;
    std::map<std::string, int32_t> m_panels;
    PanelKind m_panelKind = kEventPanel;
    float m_fPanelTimer = 0.0f;
    bool m_bPanelPending = true;
};
