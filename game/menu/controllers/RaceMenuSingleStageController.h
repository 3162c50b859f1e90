// The race menu of a single stage (alone or as a party): its ticker is the rally's
// description. The time attack's race menu builds on it.
#pragma once
#include "game/menu/controllers/RaceMenuController.h"
#include "libs/text/TextEntry.h"

class RaceMenuSingleStageController : public RaceMenuController {
public:
    static constexpr const ZUN::TypeDescriptor& kType = FrontEnd::kRaceMenuSingleStageControllerType;

    using RaceMenuController::RaceMenuController;
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }
    void FillTicker() override { FillDriverAndRallyTicker(false); }

    TextLib::TextEntryPair& GetTexts() { return m_texts; }

private:
    TextLib::TextEntryPair m_texts;
};
