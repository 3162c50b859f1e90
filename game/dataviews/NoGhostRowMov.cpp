// The properties of NoGhostRowMov by name.
#include "game/dataviews/NoGhostRowMov.h"

namespace DataView {

NoGhostRowMov::NoGhostRowMov()
{
    RegisterProperty("Visible", &Visible);
    RegisterProperty("Title", &Title);
    RegisterProperty("SectorTime", &SectorTime);
}

} // namespace DataView
