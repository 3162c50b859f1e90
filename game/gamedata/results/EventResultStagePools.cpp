// The event result's stage-record pools and typed getter, kept apart so that the event
// result itself need not know the record classes.
#include "game/gamedata/results/EventResult.h"
#include "game/gamedata/results/PowerStageItemResults.h"
#include "game/gamedata/results/SuperSingleStageItemResults.h"

namespace GameData {

bool EventResult::CreateSingleStageItems(uint32_t n) { return CreateItems<SingleStageItemResults>(n); }
bool EventResult::CreateSuperSingleStageItems(uint32_t n) { return CreateItems<SuperSingleStageItemResults>(n); }
bool EventResult::CreatePowerStageItems(uint32_t n) { return CreateItems<PowerStageItemResults>(n); }

SuperSingleStageItemResults* EventResult::GetSuperSingleStageResult(uint32_t index) const
{
    ItemResults* item = GetResult(index);
    return item && item->GetTypeDescriptor()->GetId() == kSuperSingleStageItemResultsType.GetId()
               ? static_cast<SuperSingleStageItemResults*>(item)
               : nullptr;
}

} // namespace GameData
