// The rally's standings page inside a championship: the rally page, whose "CONFIRM" tells
// the championship's flow whether the rally is over ("RALLY_ENDED": its last stage run, or
// the player retired from it) or goes on ("RALLY_IN_PROGRESS").
#pragma once
#include "game/menu/controllers/RallyStandingsController.h"

class InChampRallyStandingsController : public RallyStandingsController {
public:
    static constexpr const ZUN::TypeDescriptor& kType = FrontEnd::kInChampRallyStandingsControllerType;

    using RallyStandingsController::RallyStandingsController;
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }

    void HandleEvent(const char* name, const ZUN::GVariant& value) override;
    // Over: the player retired, the results say the rally is finished, or the stage just
    // run (not yet taken into the rally) is its last.
    bool IsRallyOver() const;
};
