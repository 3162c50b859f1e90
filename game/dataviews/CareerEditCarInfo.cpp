// The properties of a career car's information sheet by name.
#include "game/dataviews/CareerEditCarInfo.h"

namespace DataView {

CareerEditCarInfo::CareerEditCarInfo()
{
    RegisterProperty("AccelerateDifficultyBar", &AccelerateDifficultyBar);
    RegisterProperty("HandlingDifficultyBar", &HandlingDifficultyBar);
    RegisterProperty("MaxSpeedDifficultyBar", &MaxSpeedDifficultyBar);
    RegisterProperty("OverallDifficultyBar", &OverallDifficultyBar);
    RegisterProperty("CarName", &CarName);
    RegisterProperty("Category", &Category);
    RegisterProperty("CarBrandPic", &CarBrandPic);
}

} // namespace DataView
