// The championship team page: the official championship's teams, eight a page, each with
// how far the player's reputation and the respect of its car's maker reach what the team
// asks; the player signs with the focused team when it is open to the career. While the
// page stands it answers the menus' question of the focused team's name
// ("QEL_TEAM_NAME"), so that a dialog can name it.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fsm/ViewController.h"
#include "game/flow/machine/IQueryDataProvider.h"
#include "libs/genericlib/ObjectId.h"

class ICareerProgram;
class IDataQueryModule;
namespace DataView {
class CareerQELTeamSelectionDataView;
}

inline constexpr ZUN::TypeDescriptor kCareerQELTeamSelectionControllerType{"CareerQELTeamSelectionController",
                                                                           &ViewController::kType};

class CareerQELTeamSelectionController : public ViewController, public IQueryDataProvider {
public:
    static constexpr const ZUN::TypeDescriptor& kType = kCareerQELTeamSelectionControllerType;
    static constexpr size_t kTeamsPerPage = 8;
    static constexpr const char* kPage = "CareerQELTeamSelection";
    static constexpr const char* kOfficeMenuBar = "StaticMenuBarNewBaloonGarage";

    // Joins the data-query module of the owner's stack when there is one.
    CareerQELTeamSelectionController(Widgets::View* page, ZUN::CXR_MetadataRegistryContext* registry,
                                     IFSMTransitionHandler* labelTarget, CMacroController* owner);
    // Leaves the module it joined, and only that one.
    ~CareerQELTeamSelectionController() override;
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }

    // The team list, the first page, the scroll marks and the nav bar's text and confirm;
    // the focus on the first slot and off the office's menu bar; in the dialogs mode the
    // page's first-time dialog (FirstTimeDialog).
    void OnActivate() override;
    // "EVENT_OBJECT_FOCUS_CHANGED" (a "BTN_" name ending in the slot's two digits),
    // "SCROLL_LEFT", "SCROLL_RIGHT", "CONFIRM", "TEAM_SEL_YES", "NEW_CONTRACT_SIGNED" and
    // "BACK" (the pad's back on the page's back button: the page is left, nothing signed).
    void HandleAction(const char* name, const ZUN::GVariant& value, const ZUN::CObjectId& sender) override;
    // "QEL_TEAM_NAME" (any case): the focused team's name as the player reads it.
    bool Query(const char* question, std::u16string& answer) const override;

    static DataView::CareerQELTeamSelectionDataView* GetDataView();

    // Percentage of a requirement reached: 100 for none, else rounded and at most 100.
    static uint32_t ReachedPercentage(int32_t have, int32_t required);

    // One team: its career vehicle and the team record that says what it asks.
    struct Team {
        ZUN::CObjectId car;
        ZUN::CObjectId info;
    };
    const std::vector<Team>& GetTeams() const { return m_aTeams; }
    int32_t GetPage() const { return m_iPage; }
    int32_t GetFocusedSlot() const { return m_iFocusedSlot; }
    // The focused team; null when the focus rests on no team.
    const Team* GetFocusedTeam() const;
    bool IsDialogsMode() const { return m_bDialogsMode; }
    // The dialog the dialogs mode opens: a championship season's programme tells of the
    // new season, or, at the career's first team selection, of the selection (the mark then
    // cleared); any other programme tells of the new contract.
    static const char* FirstTimeDialog(ICareerProgram* program);

private:
    void FillPage();
    bool CanSignFocused() const;
    void Sign();

    IDataQueryModule* m_pQueries = nullptr;
    std::vector<Team> m_aTeams;
    int32_t m_iPage = 0;
    int32_t m_iFocusedSlot = 0;
    bool m_bDialogsMode = false;
};
