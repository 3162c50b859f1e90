// The properties of a garage research slot by name: the slot's state first, then the work.
#include "game/dataviews/CareerGarageResearch.h"

namespace DataView {

CareerGarageResearch::CareerGarageResearch()
{
    RegisterProperty("EmptySlotInfoVisible", &EmptySlotInfoVisible);
    RegisterProperty("FilledSlotInfoVisible", &FilledSlotInfoVisible);
    RegisterProperty("LockedSlotInfoVisible", &LockedSlotInfoVisible);
    RegisterProperty("UnlockingCondition", &UnlockingCondition);
    RegisterProperty("CarName", &CarName);
    RegisterProperty("UpgradeName", &UpgradeName);
    RegisterProperty("ProgressStatus", &ProgressStatus);
    RegisterProperty("ProgressRange", &ProgressRange);
    RegisterProperty("ProgressValue", &ProgressValue);
    LockedSlotInfoVisible.Set(true);
    ProgressRange.Set(ZUN::GVector2{0.0f, 1.0f});
    SetChanged(false);
}

} // namespace DataView
