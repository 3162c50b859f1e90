// The properties of TournamentStandingsDataView by name.
#include "game/dataviews/TournamentStandingsDataView.h"

namespace DataView {

// Registers the bracket's arrays, winner and switches by name, then gives each phase its fixed
// number of rows and clears its changed mark.
const ZUN::CObjectId& TournamentStandingsDataView::ClassId()
{
    static const ZUN::CObjectId kId("TournamentStandingsDataView");
    return kId;
}

TournamentStandingsDataView::TournamentStandingsDataView()
{
    RegisterProperty("Phase1", &Phase1);
    RegisterProperty("Phase2", &Phase2);
    RegisterProperty("Phase3", &Phase3);
    RegisterProperty("Phase4", &Phase4);
    RegisterProperty("Winner", &Winner);
    RegisterProperty("IsFinished", &IsFinished);
    // The "!" is part of the name: this is a second stored property, and nothing here updates it
    // when IsFinished is set.
    RegisterProperty("!IsFinished", &NotIsFinished);
    RegisterProperty("NavBarVisible", &NavBarVisible);
    RegisterProperty("!NavBarVisible", &NotNavBarVisible);
    RegisterProperty("IsTableSmallEnabled", &IsTableSmallEnabled);
    RegisterProperty("IsTableBigEnabled", &IsTableBigEnabled);
    Phase1.Resize(kPhase1Rows);
    // Cleared after Resize, so the phase starts with no change pending even if resizing marked it.
    Phase1.SetChanged(false);
    Phase2.Resize(kPhase2Rows);
    Phase2.SetChanged(false);
    Phase3.Resize(kPhase3Rows);
    Phase3.SetChanged(false);
    Phase4.Resize(kPhase4Rows);
    Phase4.SetChanged(false);
}

} // namespace DataView
