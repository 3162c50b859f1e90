// The parameters the modes' save helpers write into a save's title from the mode's
// player choices and the database; a record the database does not know sets nothing.
#pragma once
#include "libs/text/TextEntry.h"

namespace GameData {
class PlayerChoice;
}

namespace SaveGame {

// "Name": the full name of the first player's driver.
void SetDriverParam(TextLib::TextEntry& title, const GameData::PlayerChoice& choice);
// "Rally": the name of the chosen rally.
void SetRallyParam(TextLib::TextEntry& title, const GameData::PlayerChoice& choice);
// "NumPlayers": how many play, unsigned.
void SetPlayersParam(TextLib::TextEntry& title, const GameData::PlayerChoice& choice);

} // namespace SaveGame
