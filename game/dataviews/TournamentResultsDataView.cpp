// The properties of TournamentResultsDataView by name.
#include "game/dataviews/TournamentResultsDataView.h"

namespace DataView {

// Names the four bound properties, then gives Participants its fixed two rows.
const ZUN::CObjectId& TournamentResultsDataView::ClassId()
{
    static const ZUN::CObjectId kId("TournamentResultsDataView");
    return kId;
}

TournamentResultsDataView::TournamentResultsDataView()
{
    RegisterProperty("Participants", &Participants);
    RegisterProperty("RallyLogo", &RallyLogo);
    RegisterProperty("RallyName", &RallyName);
    RegisterProperty("StageName", &StageName);
    Participants.Resize(kParticipantRows);
    // Cleared after Resize, so the array starts with no change pending even if resizing marked it.
    Participants.SetChanged(false);
}

} // namespace DataView
