// The page after each duel of a tournament: the stage results page, which also fills the
// shared tournament results view with the duel's two drivers, their pictures, flags, times
// and the gap, and the rally and stage, each time the page becomes active.
#pragma once
#include "game/menu/controllers/SpecialStageResultsController.h"

class TournamentResultsController : public SpecialStageResultsController {
public:
    static constexpr const ZUN::TypeDescriptor& kType = FrontEnd::kTournamentResultsControllerType;

    using SpecialStageResultsController::SpecialStageResultsController;
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }

    // The shared view filled and committed; nothing without it.
    void OnActivate() override;
};
