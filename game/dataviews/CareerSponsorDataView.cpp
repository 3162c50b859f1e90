/*
 * Registers the one property of a sponsor list row.
 */
#include "game/dataviews/CareerSponsorDataView.h"

namespace DataView {

CareerSponsorDataView::CareerSponsorDataView() { RegisterProperty("Name", &Name); }

} // namespace DataView
