// What the game keeps of a team made by the player, reflected for the save files and the
// menus. The display name is rebuilt from the typed name, so it is not saved.
#pragma once
#include <cstdint>

#include "libs/genericlib/Metadata.h"
#include "libs/text/TextEntry.h"

namespace GameData {

struct TeamData {
    static constexpr size_t kTextLength = 64;

    struct TeamMenu {
        TextLib::TextEntry m_Texts;
        char m_szTextureSet[kTextLength] = {};

        ZUN_METADATA_DECLARE(TeamMenu);
    };
    // A team's look for the menus' bindings; no player team holds one.
    struct Livery {
        ZUN::CObjectId m_oGFXLivery;
        char m_szIcon[kTextLength] = {};

        ZUN_METADATA_DECLARE(Livery);
    };

    TeamMenu m_MenuData;
    // The team's record id.
    ZUN::CObjectId m_oHash;
    ZUN::CObjectId m_oVehicle;
    int32_t m_iTeamId = 0;
    int32_t m_iXLastId = 0;

    ZUN_METADATA_DECLARE(TeamData);
};

} // namespace GameData
