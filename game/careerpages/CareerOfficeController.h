// The career office's hub: the racing team's office levels and team manager, the staff
// slots with their hire or change buttons, the negotiation slots with how far each has
// gone, and the office menu bar leading to the office's pages. The focus is on the menu
// bar or in the content (the staff slots); a staff slot's button picks the slot the staff
// page then fills.
#pragma once
#include <cstdint>

#include "fsm/ViewController.h"
#include "game/careerpages/CareerHubFocus.h"

namespace DataView {
class CareerOfficeDataView;
}

inline constexpr ZUN::TypeDescriptor kCareerOfficeControllerType{"CareerOfficeController", &ViewController::kType};

class CareerOfficeController : public ViewController {
public:
    static constexpr const ZUN::TypeDescriptor& kType = kCareerOfficeControllerType;
    static constexpr const char* kSlotMember = "SelectedStaffMemberSlotIndex";
    static constexpr const char* kFocusMember = CareerHubFocus::kFocusMember;
    static constexpr const char* kMenuBarPage = "StaticMenuBarNewBaloonGarage";
    static constexpr const char* kContentPage = "CareerOfficeContent";
    static constexpr const char* kFirstStaffButton = "MOV_member_level/BTN_mechanic00";

    // Refreshes the career's statistics and reports the visit to the achievements.
    CareerOfficeController(Widgets::View* page, ZUN::CXR_MetadataRegistryContext* registry,
                           IFSMTransitionHandler* target, CMacroController* owner);
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }

    // Needs the office, custom team and custom characters modules: fills the page's data
    // view, sets the focus side, fills the menu bar and its new marks.
    void OnActivate() override;
    // "UPDATE_SELECTED_BUTTON", "MenuBarItemSelected" ("STAFF_MANAGEMENT" moves the focus
    // into the content, another response is fired as the label to its page), "HIRE_CHANGE_<n>" for a staff slot (fires "HIRE_STAFF_MEMBER"),
    // "GO_BACK" (the content back to the menu bar, or out of the office with
    // "BACK_TO_CAREER_MAIN_MENU"; ignored when the page only picks a staff slot).
    void HandleAction(const char* name, const ZUN::GVariant& value, const ZUN::CObjectId& sender) override;
    // The chosen slot, while the content has the focus or the page only picks a slot.
    void DeclareOutputPackage(DataPackageBuilder& builder) override;
    void FillOutputPackage(DataPackage& package) override;
    // The focus side, kept for a return to the page.
    void DeclareInternalPackage(DataPackageBuilder& builder) override;
    void FillInternalPackage(DataPackage& package) override;
    void ReadInternalPackage(DataPackage& package) override;

    bool IsMenuBarFocused() const { return m_Focus.IsMenuBarFocused(); }
    int32_t GetSelectedStaffMemberSlotIndex() const { return m_Focus.GetSelectedSlot(); }
    bool IsOnlyStaffSlotSelection() const { return m_Focus.IsOnlySlotSelection(); }
    int32_t GetFocusedMenuBarIndex() const { return m_iFocusedMenuBarIndex; }
    static DataView::CareerOfficeDataView* GetDataView();

private:
    void FillDataView(DataView::CareerOfficeDataView& data) const;
    void FillStaffSlots(DataView::CareerOfficeDataView& data) const;
    void FillNegotiationSlots(DataView::CareerOfficeDataView& data) const;
    void FillMenuBar();
    void ShowMenuBarButton(int32_t index);

    CareerHubFocus m_Focus{kMenuBarPage, kContentPage, kFirstStaffButton, kSlotMember};
    int32_t m_iFocusedMenuBarIndex = 0;
};
