// The cockpit settings a cockpit request carries: whether the crew's entries were found,
// and the car's entry in the cars' descriptions (its cockpit part) when car and crew were.
#pragma once
#include "game3d/resources/ResourceParams.h"
#include "libs/db/GfxEntityList.h"

namespace ResourceManagement {

class CockpitConfigParam : public CustomParamBase {
public:
    CockpitConfigParam() = default;
    CockpitConfigParam(const CockpitConfigParam& other) = default;
    CustomParamBase* Clone() const override;

    bool m_bAssetsFound = true;
    // Not owned: the cars' descriptions live for the process.
    const GfxEntityList::Entity* m_pVehicleCockpit = nullptr;
};

} // namespace ResourceManagement
