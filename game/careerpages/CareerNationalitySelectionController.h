// The nationality page the character page opens: every nation of the database on the menu
// bar, the character's own ("CurrentSelection") focused first; the confirm hands the
// focused nation back ("SelectedNation") and goes back.
#pragma once
#include <cstdint>
#include <vector>

#include "game/careerpages/CareerListChoiceController.h"
#include "libs/genericlib/ObjectId.h"

inline constexpr ZUN::TypeDescriptor kCareerNationalitySelectionControllerType{"CareerNationalitySelectionController",
                                                                               &ViewController::kType};

class CareerNationalitySelectionController : public CareerListChoiceController {
public:
    static constexpr const ZUN::TypeDescriptor& kType = kCareerNationalitySelectionControllerType;
    static constexpr const char* kCurrentMember = "CurrentSelection";
    static constexpr const char* kSelectedMember = "SelectedNation";

    using CareerListChoiceController::CareerListChoiceController;
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }

    void ReadInputPackage(DataPackage& package) override;
    // The nations on the menu bar, the current one focused (the first without a match).
    void OnActivate() override;
    // "SelectedNation" once a nation was chosen.
    void DeclareOutputPackage(DataPackageBuilder& builder) override;
    void FillOutputPackage(DataPackage& package) override;

    const std::vector<ZUN::CObjectId>& GetNations() const { return m_aNations; }

protected:
    size_t GetEntryCount() const override { return m_aNations.size(); }

private:
    ZUN::CObjectId m_oCurrent;
    std::vector<ZUN::CObjectId> m_aNations;
};
