// The cockpit settings a cockpit request carries: whether the crew's entries were found,
// and the car's entry in the cars' descriptions (its cockpit part) when car and crew were.
#pragma once
#include "game3d/resources/ResourceParams.h"
#include "libs/db/QelVehicleXmlParser.h"

namespace ResourceManagement {

class CockpitConfigParam : public CustomParamBase {
public:
    CockpitConfigParam() = default;
    CockpitConfigParam(const CockpitConfigParam& other) = default;
    CustomParamBase* Clone() const override;

    bool m_bAssetsFound = true;
    // One windscreen wiper of the car: its sweep speed, its sweep angle, and whether the
    // car's data sets it at all.
    using WiperRecord = QelVehicleXmlParser::Wiper;
    // Not owned (the cars' descriptions live for the process): the left and the right
    // wiper, or null.
    const WiperRecord* m_pWipers = nullptr;
    // Not owned: the cars' descriptions live for the process.
    const GfxEntityList::Entity* m_pVehicleCockpit = nullptr;
};

} // namespace ResourceManagement
