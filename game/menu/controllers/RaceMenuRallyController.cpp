/*
 * Builds the rally's ticker in two steps that must keep their order: the shared fill puts the
 * driver's number and the description into the record, then BuildRally is handed that
 * ScrollingText with the results.
 */
#include "game/menu/controllers/RaceMenuRallyController.h"

#include "game/flow/modules/DefaultPlayerChoicesModule.h"
#include "game/flow/modules/InRaceResultsModule.h"
#include "game/menu/controllers/ControllerFrame.h"

void RaceMenuRallyController::FillTicker()
{
    const IPlayerChoices* choices = GetChoices();
    if (!choices) return;
    FillDriverAndRallyTicker(false);
    m_ticker.SetTemplates(TextLib::TextEntry("RALLY_STANDINGS", 0), TextLib::TextEntry("RALLY_STANDINGS_ENTRY", 0),
                          TextLib::TextEntry("RALLY_STANDINGS_ENTRY", 1));
    m_ticker.BuildRally(MenuData().ScrollingText, FrontEnd::GetModule<IInRaceResults>(*this), choices, GetMenuKind());
}
