// The properties of the garage's team panel by name.
#include "game/dataviews/CareerGarageTeamProperties.h"

namespace DataView {

CareerGarageTeamProperties::CareerGarageTeamProperties()
{
    RegisterProperty("Name", &Name);
    RegisterProperty("OverallLevel", &OverallLevel);
    RegisterProperty("ResearchLevel", &ResearchLevel);
    RegisterProperty("DevelopmentLevel", &DevelopmentLevel);
    RegisterProperty("AbilityLevel", &AbilityLevel);
}

} // namespace DataView
