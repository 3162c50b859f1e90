// The public-relations report: the sponsor and event contracts the office closed since the
// player last looked.
#pragma once
#include "game/careerpages/CareerReportController.h"

inline constexpr ZUN::TypeDescriptor kCareerReportPRControllerType{"CareerReportPRController", &kCareerReportControllerType};

class CareerReportPRController : public CareerReportController {
public:
    static constexpr const ZUN::TypeDescriptor& kType = kCareerReportPRControllerType;
    // The sponsor whose contract the achievements hear of each time the report lists it.
    static constexpr const char* kWatchedSponsor = "Sponsor_14";
    using CareerReportController::CareerReportController;
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }
    // The career statistics are brought up to date, then the report is filled from the
    // office's list; without the office it stops after hiding the mechanic column.
    void OnActivate() override;
};
