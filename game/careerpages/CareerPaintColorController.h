// The paint page of one colour slot of the current car (the page's "ColorType": "Primary",
// "Secondary" or "Third"): the colours the team owns, over the shared
// "DynamicTransformedMenuBarNewDataView". Any other slot name lists them and changes nothing.
#pragma once
#include "game/careerpages/CareerPaintChoiceController.h"

inline constexpr ZUN::TypeDescriptor kCareerPaintColorControllerType{"CareerPaintColorController",
                                                                    &CareerPaintChoiceController::kType};

class CareerPaintColorController : public CareerPaintChoiceController {
public:
    static constexpr const ZUN::TypeDescriptor& kType = kCareerPaintColorControllerType;

    using CareerPaintChoiceController::CareerPaintChoiceController;
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }

    // Reads the slot, then as every paint page.
    void OnActivate() override;
    const ZUN::CObjectId& GetColorType() const { return m_oColorType; }

protected:
    Widgets::DataView::DynamicMenuBarNewDataView* GetMenuBar() const override;
    std::vector<ZUN::CObjectId> CollectOwned() const override;
    void FillButton(Widgets::DataView::ButtonNewObject& button, const ZUN::CObjectId& item) const override;
    // Each colour's swatch.
    void FillImages(Widgets::DataView::DynamicMenuBarNewDataView& bar, const std::vector<ZUN::CObjectId>& items) const override;
    ZUN::CObjectId GetWorn() const override;
    void Wear(const ZUN::CObjectId& item) override;
    const char* GetMemberName() const override { return "LastAssignedColor"; }

private:
    ZUN::CObjectId m_oColorType;
};
