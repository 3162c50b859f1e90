// The properties of GhostMov by name.
#include "game/dataviews/GhostMov.h"

namespace DataView {

// Each name is bound to the address of this object's own member, and the quoted text is what a
// lookup by name must match.
GhostMov::GhostMov()
{
    RegisterProperty("CarlogoP1", &CarlogoP1);
    RegisterProperty("CarlogoP2", &CarlogoP2);
    RegisterProperty("Won", &Won);
    RegisterProperty("GapTime", &GapTime);
    RegisterProperty("GhostTime", &GhostTime);
    RegisterProperty("PlayerTime", &PlayerTime);
    RegisterProperty("Sector", &Sector);
    RegisterProperty("CarBrandPlayer", &CarBrandPlayer);
    RegisterProperty("CarBrandGhost", &CarBrandGhost);
    Sector.Resize(kSectorRows);
    // Comes after the resize, so that giving the array its rows does not count as a change.
    Sector.SetChanged(false);
}

} // namespace DataView
