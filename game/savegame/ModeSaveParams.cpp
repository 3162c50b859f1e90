// The parameters of the modes' save titles.
#include "game/savegame/ModeSaveParams.h"

#include "game/gamedata/config/PlayerChoice.h"
#include "libs/db/Pilot.h"
#include "libs/db/Queries.h"
#include "libs/db/StageRecords.h"

namespace SaveGame {

// The title gets the driver's full name as a text entry, not as a finished string.
void SetDriverParam(TextLib::TextEntry& title, const GameData::PlayerChoice& choice)
{
    // Only the key at index 0 is read, so the drivers of further players never reach the title.
    if (const DB::IPilot* pilot = DB::FindPilot(choice.m_aoPilotKey[0]))
        title.SetParamEntry(u"Name", pilot->GetCompleteName());
}

void SetRallyParam(TextLib::TextEntry& title, const GameData::PlayerChoice& choice)
{
    if (const DB::Rally* rally = DB::FindRally(choice.m_oRallyKey)) title.SetParamEntry(u"Rally", rally->m_Name);
}

void SetPlayersParam(TextLib::TextEntry& title, const GameData::PlayerChoice& choice)
{
    // SetParamUInt takes an unsigned value; a negative count would wrap to a huge number.
    title.SetParamUInt(u"NumPlayers", uint32_t(choice.GetNumPlayers()));
}

} // namespace SaveGame
