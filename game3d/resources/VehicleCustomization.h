// A participant's own car as the career and customisation menus make it: its team, crew
// names and nationalities, plate, number, livery, sponsors, colours and tyres. Carried by
// the participant's configuration and by the requests that build its car.
#pragma once
#include <cstdint>

#include "libs/genericlib/ObjectId.h"
#include "platform/engine/String.h"

namespace ResourceManagement {

using CrewName = ZUN::TFixedStringW<32>;

// The crew and the livery of a custom car.
struct CrewLiveryInfo {
    CrewName m_szDriverName;
    CrewName m_szCodriverName;
    CrewName m_szLicensePlate;
    ZUN::CObjectId m_driverNationality;
    ZUN::CObjectId m_codriverNationality;
    // Set: the crew is the team's and the car shows no sponsors.
    int32_t m_iTeamFlag = 0;
    int32_t m_iNumber = 0;
    // A name text of the career's own; not read by the construction code.
    CrewName m_szFourthName;
    ZUN::CObjectId m_liveryId;
    ZUN::CObjectId m_bigSponsorId;
    ZUN::CObjectId m_smallSponsorId;
    // 0xAARRGGBB.
    uint32_t m_colors[3] = {0, 0, 0};
    // How many of the colours are used.
    int32_t m_iColorCount = 0;
    ZUN::CObjectId m_tyreId;
};

struct VehicleCustomization {
    ZUN::CObjectId m_teamId;
    // The track graphics entry the detail and glass textures take their base path from.
    ZUN::CObjectId m_trackGfxKey;
    bool m_bCustomCrew = false;
    CrewLiveryInfo m_crewLivery;
    // Carried and copied; the construction code does not read them.
    uint8_t m_color[4] = {255, 255, 255, 255};
};

} // namespace ResourceManagement
