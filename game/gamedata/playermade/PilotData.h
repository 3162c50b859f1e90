// What the game keeps of a driver made by the player: ids, menu information and co-driver,
// reflected so that the save files and the menus reach them by name. The display names
// are built from the typed names, so they are not saved.
#pragma once
#include <cstdint>

#include "libs/genericlib/Metadata.h"
#include "libs/text/TextEntry.h"

namespace GameData {

struct PilotData {
    struct MenuInformation {
        TextLib::TextEntry m_ShortName;
        TextLib::TextEntry m_CompleteName;
        ZUN::TString m_szTextureSet;
        ZUN::TString m_szPicture;
        ZUN::TString m_szCarIcon;
        TextLib::TextEntry m_Trivia;
        ZUN::CObjectId m_oNationality;
        int32_t m_iNumber = 0;

        ZUN_METADATA_DECLARE(MenuInformation);
    };
    struct CoPilotInformation {
        TextLib::TextEntry m_ShortName;
        TextLib::TextEntry m_CompleteName;
        ZUN::CObjectId m_oNationality;
        bool m_bIsMan = true;

        ZUN_METADATA_DECLARE(CoPilotInformation);
    };

    // The driver's record id.
    ZUN::CObjectId m_oHash;
    ZUN::CObjectId m_oTeam;
    MenuInformation m_MenuInformation;
    // Reflected by the player's driver as "IsMan".
    bool m_bIsMan = true;
    CoPilotInformation m_CoPilotInformation;
    int32_t m_iXLastId = 0;
    ZUN::CObjectId m_oTyreManufacturer;

    ZUN_METADATA_DECLARE(PilotData);
};

} // namespace GameData
