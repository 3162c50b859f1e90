// The nationality page the character page opens: every nation of the database on the menu
// bar, the character's own ("CurrentSelection") focused first; the confirm hands the
// focused nation back ("SelectedNation") and goes back.
#pragma once
#include <cstdint>
#include <vector>

#include "fsm/ViewController.h"
#include "libs/genericlib/ObjectId.h"

inline constexpr ZUN::TypeDescriptor kCareerNationalitySelectionControllerType{"CareerNationalitySelectionController",
                                                                               &ViewController::kType};

class CareerNationalitySelectionController : public ViewController {
public:
    static constexpr const ZUN::TypeDescriptor& kType = kCareerNationalitySelectionControllerType;
    static constexpr const char* kCurrentMember = "CurrentSelection";
    static constexpr const char* kSelectedMember = "SelectedNation";

    using ViewController::ViewController;
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }

    void ReadInputPackage(DataPackage& package) override;
    // The nations on the menu bar, the current one focused (the first without a match).
    void OnActivate() override;
    // "UPDATE_SELECTED_BUTTON" (n) focuses nation n; "CONFIRM" or "MenuBarItemSelected"
    // chooses the focused one and fires "BACK".
    void HandleEvent(const char* name, const ZUN::GVariant& value) override;
    // "SelectedNation" once a nation was chosen.
    void DeclareOutputPackage(DataPackageBuilder& builder) override;
    void FillOutputPackage(DataPackage& package) override;

    const std::vector<ZUN::CObjectId>& GetNations() const { return m_aNations; }
    int32_t GetFocused() const { return m_iFocused; }
    bool IsChosen() const { return m_bChosen; }

private:
    ZUN::CObjectId m_oCurrent;
    std::vector<ZUN::CObjectId> m_aNations;
    int32_t m_iFocused = 0;
    bool m_bChosen = false;
};
