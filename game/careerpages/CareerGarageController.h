// The garage hub of a running career: the team's garage levels and research slots over
// "CareerGarageDataView", the garage menu bar (a database button list over the shared
// "DynamicMenuBarNewDataView") and the focus between the menu bar and the garage content,
// which survives a visit to a page the garage leads to.
#pragma once
#include <cstdint>

#include "fsm/ViewController.h"
#include "game/careerpages/CareerHubFocus.h"

namespace DataView {
class CareerGarageDataView;
}

inline constexpr ZUN::TypeDescriptor kCareerGarageControllerType{"CareerGarageController", &ViewController::kType};

class CareerGarageController : public ViewController {
public:
    static constexpr const ZUN::TypeDescriptor& kType = kCareerGarageControllerType;
    // The pages of the layered state by name: the menu bar's and the content's.
    static constexpr const char* kMenuBarPage = "StaticMenuBarNewBaloonGarage";
    static constexpr const char* kContentPage = "CareerGarageContent";
    // What the content focuses when it takes the focus: the first mechanic button.
    static constexpr const char* kFirstMechanicButton = "MOV_member_level/BTN_mechanic00";
    // The mechanic slots a hire event may name.
    static constexpr int32_t kMechanicSlots = 4;

    // Refreshes the career's statistics and reports the visit ("CAREER_OFFICE_OR_GARAGE_MENU",
    // then "CAREER_GARAGE_MENU").
    CareerGarageController(Widgets::View* page, ZUN::CXR_MetadataRegistryContext* registry,
                           IFSMTransitionHandler* target, CMacroController* owner);
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }

    // Fills the garage's data view, sets the focus side, fills the menu bar and turns the
    // show room to the hub's car; nothing without the office, team and characters modules.
    void OnActivate() override;
    // "VIEW_DISPLAYED" (the focus side again, now that the movies are shown),
    // "UPDATE_SELECTED_BUTTON", "MenuBarItemSelected", "HIRE_CHANGE_n" and "GO_BACK".
    void HandleAction(const char* name, const ZUN::GVariant& value, const ZUN::CObjectId& sender) override;

    // "SelectedMechanicSlotIndex" while the content has the focus (or the page only picks
    // a mechanic slot).
    void DeclareOutputPackage(DataPackageBuilder& builder) override;
    void FillOutputPackage(DataPackage& package) override;
    // "IsMenuBarFocused": the focus side kept over a visit to another page.
    void DeclareInternalPackage(DataPackageBuilder& builder) override;
    void FillInternalPackage(DataPackage& package) override;
    void ReadInternalPackage(DataPackage& package) override;

    bool IsMenuBarFocused() const { return m_Focus.IsMenuBarFocused(); }
    int32_t GetSelectedMechanicSlot() const { return m_Focus.GetSelectedSlot(); }
    bool IsOnlyMechanicSlotSelection() const { return m_Focus.IsOnlySlotSelection(); }
    int32_t GetFocusedButton() const { return m_iFocusedButton; }

    // The garage's data view, when the layer manager keeps one.
    static DataView::CareerGarageDataView* GetDataView();

private:
    void FillTeam(DataView::CareerGarageDataView& view) const;
    void FillChiefEngineer(DataView::CareerGarageDataView& view) const;
    void FillMechanics(DataView::CareerGarageDataView& view) const;
    void FillResearches(DataView::CareerGarageDataView& view) const;
    void FillMenuBar();
    // The bottom bar shows menu-bar button n: its description and whether it confirms.
    void ShowButtonInNavBar(int32_t index) const;
    void SelectMenuBarItem(int32_t index);

    CareerHubFocus m_Focus{kMenuBarPage, kContentPage, kFirstMechanicButton, "SelectedMechanicSlotIndex"};
    int32_t m_iFocusedButton = 0;
};
