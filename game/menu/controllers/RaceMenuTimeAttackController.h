// The race menu of a time attack: a single-stage race menu (a type check for the
// single-stage kind answers yes) that also offers the ghosts of the stage.
#pragma once
#include "game/menu/controllers/RaceMenuSingleStageController.h"

class RaceMenuTimeAttackController : public RaceMenuSingleStageController {
public:
    static constexpr const ZUN::TypeDescriptor& kType = FrontEnd::kRaceMenuTimeAttackControllerType;

    using RaceMenuSingleStageController::RaceMenuSingleStageController;
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }
};
