// The racing team's cars as the career saves them: the level reached in each upgrade and the
// paint of each car. The car and upgrade ids are filled from the database, not saved.
#pragma once
#include <cstdint>

#include "libs/genericlib/GrowableArray.h"
#include "libs/genericlib/Metadata.h"
#include "libs/genericlib/ObjectId.h"

namespace GameData {

struct UpgradeState {
    ZUN::CObjectId m_oUpgradeId;
    int32_t Level = 0;
    ZUN_METADATA_DECLARE(UpgradeState);
};

struct CareerCarProgression {
    ZUN::CGrowableArray<GameData::UpgradeState> m_aUpgradeState;
    ZUN_METADATA_DECLARE(CareerCarProgression);
};

struct CareerCarCustomization {
    ZUN::CObjectId Livery;
    ZUN::CObjectId PrimaryColor;
    ZUN::CObjectId SecondaryColor;
    ZUN::CObjectId ThirdColor;
    ZUN_METADATA_DECLARE(CareerCarCustomization);
};

struct SingleCarState {
    ZUN::CObjectId m_oVehicleId;
    CareerCarProgression UpgradeStates;
    CareerCarCustomization CustomizationStates;
    ZUN_METADATA_DECLARE(SingleCarState);
};

struct CareerCarsState {
    ZUN::CGrowableArray<SingleCarState> m_aCareerCarsState;
    ZUN_METADATA_DECLARE(CareerCarsState);
};

} // namespace GameData
