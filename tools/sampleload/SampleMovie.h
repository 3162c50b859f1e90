// The sample menu page: played to its stop through the UI movie player, as the game would
// show it, and its stage listed.
#pragma once

void ShowSampleMovie();
