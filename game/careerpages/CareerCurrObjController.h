// The current-objectives page: what the signed sponsors ask of the event being run (the
// championship's, the rally's and the stage's objectives; the career's super special
// stage objective for a tournament or a super special stage) and their pictures.
#pragma once
#include "fsm/ViewController.h"

inline constexpr ZUN::TypeDescriptor kCareerCurrObjControllerType{"CareerCurrObjController", &ViewController::kType};

class CareerCurrObjController : public ViewController {
public:
    static constexpr const ZUN::TypeDescriptor& kType = kCareerCurrObjControllerType;
    using ViewController::ViewController;
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }

    // Fills "CareerCurrObjDataView" once and commits it; nothing without the event.
    void OnActivate() override;
    // "BACK" (the page's back button) goes back: the label "BACK".
    void HandleAction(const char* name, const ZUN::GVariant& value, const ZUN::CObjectId& sender) override;
};
