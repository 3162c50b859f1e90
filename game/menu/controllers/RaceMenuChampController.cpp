/*
 * Builds the scrolling ticker of the championship race menu by giving the standings their text
 * templates and letting ChampionshipTicker compose the result.
 */
#include "game/menu/controllers/RaceMenuChampController.h"

#include "game/flow/modules/DefaultPlayerChoicesModule.h"
#include "game/flow/modules/InRaceResultsModule.h"
#include "game/menu/controllers/ControllerFrame.h"

void RaceMenuChampController::FillTicker()
{
    const IPlayerChoices* choices = GetChoices();
    // Without the player's choices the ticker text is left as it was.
    if (!choices) return;
    FillDriverAndRallyTicker(false);
    m_ticker.GetChampionship().SetTemplates(TextLib::TextEntry("CHAMPIONSHIP_STANDINGS", 0),
                                            TextLib::TextEntry("CHAMPIONSHIP_STANDINGS_ENTRY", 0),
                                            TextLib::TextEntry("CHAMPIONSHIP_STANDINGS_ENTRY", 1));
    m_ticker.GetRally().SetTemplates(TextLib::TextEntry("RALLY_STANDINGS", 0), TextLib::TextEntry("RALLY_STANDINGS_ENTRY", 0),
                                     TextLib::TextEntry("RALLY_STANDINGS_ENTRY", 1));
    // Comes last, after both template sets are in place, since Build chooses between the rally's
    // and the championship's standings.
    m_ticker.Build(MenuData().ScrollingText, FrontEnd::GetModule<IInRaceResults>(*this), choices, GetMenuKind());
}
