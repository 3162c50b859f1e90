// The properties of GhostRowMov by name.
#include "game/dataviews/GhostRowMov.h"

namespace DataView {

// Each name is bound to this row's own member, so the rows of GhostMov's Sector array answer the
// same names with their own values.
GhostRowMov::GhostRowMov()
{
    RegisterProperty("Visible", &Visible);
    RegisterProperty("Title", &Title);
    RegisterProperty("PlayerImage", &PlayerImage);
    RegisterProperty("GhostImage", &GhostImage);
    RegisterProperty("GapTime", &GapTime);
    RegisterProperty("GhostTime", &GhostTime);
    RegisterProperty("PlayerTime", &PlayerTime);
}

} // namespace DataView
