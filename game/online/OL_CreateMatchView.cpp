/*
 * Completes the match creation page's option tables: the base's preparation, the shared kinds,
 * then its own two.
 */
#include "game/online/OL_CreateMatchView.h"

void OL_CreateMatchView::PrepareOptionTables()
{
    OL_BaseMatchParamsView::PrepareOptionTables();
    SetSharedOptionKinds();
    // Kinds 7 and 8 are the last of the nine, 0 to 8, that GetOptionKindCount answers.
    SetOptionKind(7, "MaxPlayersOpt", "MaxPlayers");
    SetOptionKind(8, "DLCYesNoOptions", "DLCYesNo");
}
