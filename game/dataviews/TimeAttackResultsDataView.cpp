// The properties of TimeAttackResultsDataView by name.
#include "game/dataviews/TimeAttackResultsDataView.h"

namespace DataView {

// Gives the page's two flags and its GhostMov and NoGhostMov members the names they are bound by;
// PlayerTotalTime gets none and is reached only as a field.
const ZUN::CObjectId& TimeAttackResultsDataView::ClassId()
{
    static const ZUN::CObjectId kId("TimeAttackResultsDataView");
    return kId;
}

TimeAttackResultsDataView::TimeAttackResultsDataView()
{
    RegisterProperty("HasPhantom", &HasPhantom);
    RegisterProperty("ShowUploadButton", &ShowUploadButton);
    RegisterProperty("GhostMov", &GhostMov);
    RegisterProperty("NoGhostMov", &NoGhostMov);
}

} // namespace DataView
