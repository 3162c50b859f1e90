// The paint page of the current car's livery pattern: the liveries the team owns, over the
// shared "DynamicMenuBarNewDataView".
#pragma once
#include "game/careerpages/CareerPaintChoiceController.h"

// The parent named here is the choice page's descriptor, so the chain of types matches the C++
// inheritance.
inline constexpr ZUN::TypeDescriptor kCareerPaintPatternControllerType{"CareerPaintPatternController",
                                                                      &CareerPaintChoiceController::kType};

// FillImages is not overridden, so the base's empty version applies and the pictures come from
// FillButton alone.
class CareerPaintPatternController : public CareerPaintChoiceController {
public:
    static constexpr const ZUN::TypeDescriptor& kType = kCareerPaintPatternControllerType;

    using CareerPaintChoiceController::CareerPaintChoiceController;
    // Without this override the page would report the type of its base class.
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }

protected:
    Widgets::DataView::DynamicMenuBarNewDataView* GetMenuBar() const override;
    std::vector<ZUN::CObjectId> CollectOwned() const override;
    void FillButton(Widgets::DataView::ButtonNewObject& button, const ZUN::CObjectId& item) const override;
    ZUN::CObjectId GetWorn() const override;
    void Wear(const ZUN::CObjectId& item) override;
    // Differs from the colour page's member name, so the two pages' remembered items are kept
    // under separate names.
    const char* GetMemberName() const override { return "LastAssignedLivery"; }
};
