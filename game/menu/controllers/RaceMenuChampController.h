// The race menu of a championship: its ticker is the current rally's standings once a stage
// of it is done, else the championship's standings.
#pragma once
#include "game/menu/controllers/ChampionshipTicker.h"
#include "game/menu/controllers/RaceMenuController.h"

class RaceMenuChampController : public RaceMenuController {
public:
    static constexpr const ZUN::TypeDescriptor& kType = FrontEnd::kRaceMenuChampControllerType;

    using RaceMenuController::RaceMenuController;
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }
    void FillTicker() override;

    ChampionshipTicker& GetTicker() { return m_ticker; }

private:
    ChampionshipTicker m_ticker;
};
