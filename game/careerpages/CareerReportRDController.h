// The research-and-development report: the car upgrades the garage finished since the
// player last looked, each with its car and level.
#pragma once
#include "game/careerpages/CareerReportController.h"

inline constexpr ZUN::TypeDescriptor kCareerReportRDControllerType{"CareerReportRDController", &kCareerReportControllerType};

class CareerReportRDController : public CareerReportController {
public:
    static constexpr const ZUN::TypeDescriptor& kType = kCareerReportRDControllerType;
    using CareerReportController::CareerReportController;
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }
    // Fills the report from the garage's list; without the office it stops after showing the
    // mechanic column, and without the data view nothing is written.
    void OnActivate() override;
};
