// The properties of TournamentBasePhaseResults by name.
#include "game/dataviews/TournamentBasePhaseResults.h"

namespace DataView {

TournamentBasePhaseResults::TournamentBasePhaseResults()
{
    RegisterProperty("IsPlayer", &IsPlayer);
    RegisterProperty("!IsPlayer", &NotIsPlayer);
    RegisterProperty("IsPhaseWinner", &IsPhaseWinner);
    RegisterProperty("!IsPhaseWinner", &NotIsPhaseWinner);
}

} // namespace DataView
