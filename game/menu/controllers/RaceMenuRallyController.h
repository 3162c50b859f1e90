// The race menu of a rally: its ticker is the rally's standings once a stage of it is done,
// before that the rally's description.
#pragma once
#include "game/menu/controllers/RaceMenuController.h"
#include "game/menu/controllers/StandingsTicker.h"

class RaceMenuRallyController : public RaceMenuController {
public:
    static constexpr const ZUN::TypeDescriptor& kType = FrontEnd::kRaceMenuRallyControllerType;

    using RaceMenuController::RaceMenuController;
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }
    void FillTicker() override;

    const StandingsTicker& GetTicker() const { return m_ticker; }

private:
    StandingsTicker m_ticker;
};
