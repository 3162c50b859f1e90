// Member tables of the career's car records.
#include "game/gamedata/career/CareerCarsState.h"

namespace GameData {

ZUN_METADATA_DEFINE(UpgradeState, "GameData::UpgradeState")
{
    // Of the two members just Level goes into the save, so a saved entry does not tell by itself
    // which upgrade it belongs to.
    c.Member("m_oUpgradeId", &UpgradeState::m_oUpgradeId).NotSaved();
    c.Member("Level", &UpgradeState::Level);
}

ZUN_METADATA_DEFINE(CareerCarProgression, "GameData::CareerCarProgression")
{
    // The registered name is a string of its own and differs from the field's name, as it does in
    // CareerCarsState below; renaming the field leaves it unchanged.
    c.Member("UpgradeState", &CareerCarProgression::m_aUpgradeState);
}

ZUN_METADATA_DEFINE(CareerCarCustomization, "GameData::CareerCarCustomization")
{
    c.Member("Livery", &CareerCarCustomization::Livery);
    c.Member("PrimaryColor", &CareerCarCustomization::PrimaryColor);
    c.Member("SecondaryColor", &CareerCarCustomization::SecondaryColor);
    c.Member("ThirdColor", &CareerCarCustomization::ThirdColor);
}

ZUN_METADATA_DEFINE(SingleCarState, "GameData::SingleCarState")
{
    // With the id left out, a saved car consists of its upgrade levels and its customization.
    c.Member("m_oVehicleId", &SingleCarState::m_oVehicleId).NotSaved();
    c.Member("UpgradeStates", &SingleCarState::UpgradeStates);
    c.Member("CustomizationStates", &SingleCarState::CustomizationStates);
}

ZUN_METADATA_DEFINE(CareerCarsState, "GameData::CareerCarsState")
{
    c.Member("CareerCarsState", &CareerCarsState::m_aCareerCarsState);
}

} // namespace GameData
