// The properties of TournamentParticipantResults by name.
#include "game/dataviews/TournamentParticipantResults.h"

namespace DataView {

// Registers the address of each property under a name; IsPlayer and IsNotPlayer are two stored
// values, so code that sets one has to set the other as well.
TournamentParticipantResults::TournamentParticipantResults()
{
    RegisterProperty("Driver", &Driver);
    RegisterProperty("ImageLeft", &ImageLeft);
    RegisterProperty("ImageRight", &ImageRight);
    RegisterProperty("Flag", &Flag);
    RegisterProperty("IsPlayer", &IsPlayer);
    RegisterProperty("IsNotPlayer", &IsNotPlayer);
    RegisterProperty("Time", &Time);
    RegisterProperty("Gap", &Gap);
}

} // namespace DataView
