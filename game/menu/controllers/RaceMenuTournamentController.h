// The race menu of a tournament (a single player's event): its ticker is the rally's
// description.
#pragma once
#include "game/menu/controllers/RaceMenuController.h"
#include "libs/text/TextEntry.h"

class RaceMenuTournamentController : public RaceMenuController {
public:
    static constexpr const ZUN::TypeDescriptor& kType = FrontEnd::kRaceMenuTournamentControllerType;

    using RaceMenuController::RaceMenuController;
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }
    void FillTicker() override { FillDriverAndRallyTicker(true); }

    TextLib::TextEntryPair& GetTexts() { return m_texts; }

private:
    TextLib::TextEntryPair m_texts;
};
