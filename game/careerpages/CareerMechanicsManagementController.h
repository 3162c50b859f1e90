// The garage's mechanics hiring page: the mechanics the racing team can hire now for the
// chosen garage slot on the picture menu bar, the focused candidate's record and salary
// beside the mechanic now in the slot, the team's garage levels as they would be after the
// contract with an arrow per level, and the contract signed once the player has confirmed it.
#pragma once

#include "game/careerpages/CareerMemberManagementPage.h"
#include "game/careerpages/CareerMemberPageTraits.h"

inline constexpr ZUN::TypeDescriptor kCareerMechanicsManagementControllerType{"CareerMechanicsManagementController",
                                                                              &ViewController::kType};

class CareerMechanicsManagementController : public CareerMemberManagementPage<CareerMechanicsPageTraits> {
public:
    static constexpr const ZUN::TypeDescriptor& kType = kCareerMechanicsManagementControllerType;
    using CareerMemberManagementPage::CareerMemberManagementPage;
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }
};
