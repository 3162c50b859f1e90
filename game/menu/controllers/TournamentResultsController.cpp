/*
 * Copies a duel's outcome from the results and choices modules into the shared tournament view on
 * activation.
 */
#include "game/menu/controllers/TournamentResultsController.h"

#include "game/dataviews/TournamentResultsDataView.h"
#include "game/flow/modules/DefaultPlayerChoicesModule.h"
#include "game/flow/modules/InRaceResultsModule.h"
#include "game/menu/controllers/ControllerFrame.h"

void TournamentResultsController::OnActivate()
{
    auto* view = FrontEnd::ExistingDataView<DataView::TournamentResultsDataView>();
    if (!view) return;
    const IPlayerChoices* choices = FrontEnd::GetModule<IPlayerChoices>(*this);
    const IInRaceResults* results = FrontEnd::GetModule<IInRaceResults>(*this);
    if (choices && results) m_filler.FillTournamentResults(*view, *results, *choices);
    // Committed even when a module is absent; the fill is skipped then and the view keeps its
    // earlier contents.
    view->CommitChanges();
}
