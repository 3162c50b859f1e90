/*
 * Fills and commits the bracket view on activation, steered by two optional page parameters, and
 * passes two events on to the flow under their own names.
 */
#include "game/menu/controllers/TournamentStandingsController.h"

#include "game/dataviews/TournamentStandingsDataView.h"
#include "game/flow/modules/DefaultPlayerChoicesModule.h"
#include "game/flow/modules/InRaceResultsModule.h"
#include "game/menu/controllers/ControllerFrame.h"
#include "libs/text/TextEntry.h"

void TournamentStandingsController::OnActivate()
{
    auto* view = FrontEnd::ExistingDataView<DataView::TournamentStandingsDataView>();
    if (view) {
        ZUN::GVariant value;
        // An absent parameter counts differently for the two flags: false here, true for the nav
        // bar below.
        const bool complete = GetParameter("CompleteResults", value) && value.GetBool();
        const bool navBar = !GetParameter("NavBarVisible", value) || value.GetBool();
        if (const IPlayerChoices* choices = FrontEnd::GetModule<IPlayerChoices>(*this))
            m_filler.FillTournamentStandings(*view, FrontEnd::GetModule<IInRaceResults>(*this), *choices, complete);
        // The view holds the flag and its opposite as separate fields, so both must be set
        // together.
        view->NavBarVisible.Set(navBar);
        view->NotNavBarVisible.Set(!navBar);
        view->CommitChanges();
    }
    // Outside the view check, so the description changes even without a view.
    FrontEnd::ChangeNavBarDescription(TextLib::TextEntry(kDescription, 0));
}

void TournamentStandingsController::HandleEvent(const char* name, const ZUN::GVariant&)
{
    for (const char* label : {"CONFIRM", "BACK"})
        if (FrontEnd::EventIs(name, label)) FrontEnd::FireLabel(*this, label);
}
