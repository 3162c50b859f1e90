// The racing number page the team page opens: every number of the database's list on the
// menu bar, the team's own ("CurrentNumber") focused first; the confirm hands the focused
// entry's position in the list back ("SelectedNumber") and goes back.
#pragma once
#include <cstdint>
#include <vector>

#include "game/careerpages/CareerListChoiceController.h"

inline constexpr ZUN::TypeDescriptor kCareerNumberSelectionControllerType{"CareerNumberSelectionController",
                                                                          &ViewController::kType};

class CareerNumberSelectionController : public CareerListChoiceController {
public:
    static constexpr const ZUN::TypeDescriptor& kType = kCareerNumberSelectionControllerType;
    static constexpr const char* kCurrentMember = "CurrentNumber";
    static constexpr const char* kSelectedMember = "SelectedNumber";

    using CareerListChoiceController::CareerListChoiceController;
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }

    void ReadInputPackage(DataPackage& package) override;
    // The numbers on the menu bar, the current one focused (the first without a match).
    void OnActivate() override;
    // "SelectedNumber" once a number was chosen.
    void DeclareOutputPackage(DataPackageBuilder& builder) override;
    void FillOutputPackage(DataPackage& package) override;

    const std::vector<int32_t>& GetNumbers() const { return m_aNumbers; }

protected:
    size_t GetEntryCount() const override { return m_aNumbers.size(); }

private:
    int32_t m_iCurrent = -1;
    std::vector<int32_t> m_aNumbers;
};
