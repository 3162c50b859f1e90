// The office's staff hiring page: the people the racing team can hire now for the chosen
// staff slot on the picture menu bar, the focused candidate's record and salary beside the
// person now in the slot, the team's office levels as they would be after the contract with
// an arrow per level, and the contract signed once the player has confirmed it.
#pragma once

#include "game/careerpages/CareerMemberManagementPage.h"
#include "game/careerpages/CareerMemberPageTraits.h"

inline constexpr ZUN::TypeDescriptor kCareerStaffManagementControllerType{"CareerStaffManagementController",
                                                                          &ViewController::kType};

class CareerStaffManagementController : public CareerMemberManagementPage<CareerStaffPageTraits> {
public:
    static constexpr const ZUN::TypeDescriptor& kType = kCareerStaffManagementControllerType;
    using CareerMemberManagementPage::CareerMemberManagementPage;
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }
};
