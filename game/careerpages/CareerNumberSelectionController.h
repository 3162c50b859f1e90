// The racing number page the team page opens: every number of the database's list on the
// menu bar, the team's own ("CurrentNumber") focused first; the confirm hands the focused
// entry's position in the list back ("SelectedNumber") and goes back.
#pragma once
#include <cstdint>
#include <vector>

#include "fsm/ViewController.h"

inline constexpr ZUN::TypeDescriptor kCareerNumberSelectionControllerType{"CareerNumberSelectionController",
                                                                          &ViewController::kType};

class CareerNumberSelectionController : public ViewController {
public:
    static constexpr const ZUN::TypeDescriptor& kType = kCareerNumberSelectionControllerType;
    static constexpr const char* kCurrentMember = "CurrentNumber";
    static constexpr const char* kSelectedMember = "SelectedNumber";

    using ViewController::ViewController;
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }

    void ReadInputPackage(DataPackage& package) override;
    // The numbers on the menu bar, the current one focused (the first without a match).
    void OnActivate() override;
    // "UPDATE_SELECTED_BUTTON" (n) focuses entry n; "CONFIRM" or "MenuBarItemSelected"
    // chooses the focused one and fires "BACK".
    void HandleEvent(const char* name, const ZUN::GVariant& value) override;
    // "SelectedNumber" once a number was chosen.
    void DeclareOutputPackage(DataPackageBuilder& builder) override;
    void FillOutputPackage(DataPackage& package) override;

    const std::vector<int32_t>& GetNumbers() const { return m_aNumbers; }
    int32_t GetFocused() const { return m_iFocused; }

private:
    int32_t m_iCurrent = -1;
    std::vector<int32_t> m_aNumbers;
    int32_t m_iFocused = 0;
    bool m_bChosen = false;
};
