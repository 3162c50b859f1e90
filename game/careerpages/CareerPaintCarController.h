// The paint hub of the current car: its menu bar (the shared "DynamicMenuBarDataView", from
// the button list "DynMenuBarCareerEditCarColor") holds one entry for the livery pattern
// and one for each colour the pattern shows; a press leads to that entry's paint page.
#pragma once
#include <cstdint>

#include "fsm/ViewController.h"

inline constexpr ZUN::TypeDescriptor kCareerPaintCarControllerType{"CareerPaintCarController", &ViewController::kType};

class CareerPaintCarController : public ViewController {
public:
    static constexpr const ZUN::TypeDescriptor& kType = kCareerPaintCarControllerType;
    static constexpr const char* kButtonList = "DynMenuBarCareerEditCarColor";

    using ViewController::ViewController;
    ~CareerPaintCarController() override;
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }

    // The pattern's colour count plus one entries, filled from the list's first entries
    // (left empty when the list holds fewer), the focus on the first.
    void OnActivate() override;
    // "VIEW_DISPLAYED" (the bottom bar, then the first-time hint "FirstTimePaintCar"),
    // "UPDATE_SELECTED_BUTTON" (the bottom bar), "MenuBarItemSelected" (the entry's
    // response) and "BACK".
    void HandleAction(const char* name, const ZUN::GVariant& value, const ZUN::CObjectId& sender) override;

    // The entries the current pattern asks for: its colour count (0 for a pattern the
    // database does not hold) plus one.
    static size_t CountEntries(const ZUN::CObjectId& livery);

private:
    void ShowFocused() const;
};
