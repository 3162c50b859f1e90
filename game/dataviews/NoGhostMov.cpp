// The properties of NoGhostMov by name.
#include "game/dataviews/NoGhostMov.h"

namespace DataView {

NoGhostMov::NoGhostMov()
{
    RegisterProperty("CarlogoP1", &CarlogoP1);
    RegisterProperty("PlayerTime", &PlayerTime);
    RegisterProperty("Sector", &Sector);
    RegisterProperty("CarBrandPlayer", &CarBrandPlayer);
    Sector.Resize(kSectorRows);
    Sector.SetChanged(false);
}

} // namespace DataView
