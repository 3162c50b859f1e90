// The championship race menu's ticker: the current rally's standings once a stage of it is
// done, else the championship's standings (nothing but the title before its first rally
// ends).
#pragma once
#include "game/menu/controllers/StandingsTicker.h"

class ChampionshipTicker {
public:
    // False when the rally standings took the output; true when the championship's did.
    bool Build(TextLib::TextEntry& out, const IInRaceResults* results, const IPlayerChoices* choices, int32_t menuKind);

    StandingsTicker& GetChampionship() { return m_championship; }
    StandingsTicker& GetRally() { return m_rally; }

private:
    StandingsTicker m_championship;
    StandingsTicker m_rally;
};
