// The hub page of a running career: the career at a glance (season, reputation level,
// completion, the current event with its rally and programme), an information panel shown
// one second after the player rests on the events, garage or office button, and, while the
// page is open, the career's debug cheats. Its bars come from the database's button lists:
// the nav bar's by the autosave state, the menu bar's the tutorial step's while the first
// steps run (else a championship's standings list, else the state's own), with the areas'
// new marks; a locked row of the bar leads nowhere.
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
    // The nav bar's button lists, with autosave on and off.
    static constexpr const char* kNavBarList = "NavBarCareerMainMenu";
    static constexpr const char* kNavBarSaveDisabledList = "NavBarCareerMainMenu_SaveDisabled";

    // Registers the cheats, refreshes the career's statistics and reports the visit.
    CareerMainMenuController(Widgets::View* page, ZUN::CXR_MetadataRegistryContext* registry,
                             IFSMTransitionHandler* target, CMacroController* owner);
    // The cheats go with the page.
    ~CareerMainMenuController() override;
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }

    // The show room on the hub's car; the nav bar's list (by the autosave state); the
    // career summary; the menu bar's list (the tutorial step's while the first steps run,
    // else the standings list of the parameter "DynMenuBarButtonListStandings" in a
    // championship, else the list of "DynMenuBarButtonList") with the description of its
    // first button; the confirm shown unless the first button is locked (a locked first
    // button while the first steps run shows no panel); the new marks; the selection on the
    // bar's focus. Both panels hidden until the focus rests on a button.
    void OnActivate() override;
    // The panel timer; then the autosave watch: a change reloads the nav bar's list at once.
    void Update(float dt) override;
    // "UPDATE_SELECTED_BUTTON" (the index of the menu-bar button with the focus) picks the
    // panel and restarts the timer; "VIEW_DISPLAYED" opens at most one first-time dialog;
    // "BACK" fires "BACK"; "MenuBarItemSelected" fires the chosen button's response (the
    // page's bar is its own): the response itself, or the row's by its index unless the
    // row is locked or disabled; other events are ignored.
    void HandleEvent(const char* name, const ZUN::GVariant& value) override;
    void HandleAction(const char* name, const ZUN::GVariant& value, const ZUN::CObjectId& sender) override;

    // The cheat of that number, as the cheat manager runs it.
    void RunCheat(int32_t number);

    PanelKind GetPanelKind() const { return m_panelKind; }
    bool IsPanelPending() const { return m_bPanelPending; }
    uint32_t GetSelectedButton() const { return m_uiSelectedButton; }

    // The page's data view, when the layer manager keeps one.
    static DataView::CareerMainMenuDataView* GetDataView();
    // Whether the menu bar's button at that index is locked; false past the bar or without one.
    static bool IsButtonLocked(uint32_t index);
    // The first row of the menu bar that is not locked (0 when every row is).
    static uint32_t FirstOpenButton();
    // The areas' new marks on the menu bar's buttons, by name: the garage's new items, the
    // office's new staff, teams or sponsors, the shop's new cars (and, once its liveries and
    // colours are open, its new ones); other buttons keep theirs.
    void MarkNewButtons() const;
    bool GetStoredAutosave() const { return m_bStoredAutosave; }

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
    // The panel shown once the focus has rested long enough.
    void UpdatePanel(float dt);
    // Whether the first steps run (the tutorial module there and not over).
    bool IsTutorialRunning() const;
    // The nav bar's list for that autosave state; the confirm by the lock of the selected
    // button.
    void LoadNavBar(bool autosave);
    // Which list the menu bar loaded.
    enum MenuBarList { kNoList, kTutorialList, kStandingsList, kStateList };
    // The menu bar's list: the tutorial step's while the first steps run and the step names
    // one, else a championship's standings list ("DynMenuBarButtonListStandings"), else the
    // state's ("DynMenuBarButtonList"); the new marks cleared, the focus on the first button.
    MenuBarList LoadMenuBar();
    void GrantCheatReward(const char* reward);
    void BuyAllCars();
    void AddRespectEverywhere();

    uint32_t m_uiSelectedButton = 0;
    std::map<std::string, int32_t> m_panels;
    PanelKind m_panelKind = kEventPanel;
    float m_fPanelTimer = 0.0f;
    bool m_bPanelPending = true;
    bool m_bStoredAutosave = false;
};
