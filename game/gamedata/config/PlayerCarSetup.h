// What the player's car races with: the livery and its colours, the driver's and the
// co-driver's nations, names and number, the number plate, the team and the sponsors. The
// career fills it before a race from the car it prepared and the player's driver and team.
#pragma once
#include <cstdint>

#include "libs/genericlib/ObjectId.h"
#include "libs/text/TextEntry.h"

namespace GameData {

struct PlayerCarSetup {
    // Colours are 0xAARRGGBB words; a fresh record is white and opaque everywhere.
    static constexpr size_t kColorCount = 3;
    static constexpr uint32_t kNoColor = 0xFFFFFFFFu;

    ZUN::CObjectId TeamId;
    int32_t Ready = 0;
    ZUN::CObjectId Nation;
    ZUN::CObjectId CodriverNation;
    bool HasTeamEntry = false;
    int32_t Number = 0;
    TextLib::TextEntry Name;
    TextLib::TextEntry CodriverName;
    TextLib::TextEntry NumberPlate;
    TextLib::TextEntry TeamName;
    ZUN::CObjectId Livery;
    ZUN::CObjectId PrimarySponsor;
    ZUN::CObjectId SecondarySponsor;
    uint32_t Colors[kColorCount] = {kNoColor, kNoColor, kNoColor};
    int32_t PaintCount = 0;
    ZUN::CObjectId TyreManufacturer;
};

} // namespace GameData
