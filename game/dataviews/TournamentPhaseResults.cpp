// The properties of TournamentPhaseResults by name.
#include "game/dataviews/TournamentPhaseResults.h"

namespace DataView {

TournamentPhaseResults::TournamentPhaseResults()
{
    RegisterProperty("Driver", &Driver);
    RegisterProperty("CarBrand", &CarBrand);
    RegisterProperty("Flag", &Flag);
    RegisterProperty("Alpha", &Alpha);
    CarBrand.Set(nullptr);
    Flag.Set(nullptr);
}

} // namespace DataView
