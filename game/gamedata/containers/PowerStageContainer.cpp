// The power stage's reflection: a single stage under a class of its own.
#include "game/gamedata/containers/PowerStageContainer.h"

namespace GameData {

ZUN_METADATA_DEFINE(PowerStageContainer, "GameData::PowerStageContainer")
{
    c.Parent<SingleStageContainer>().StructId(StructIdOf(kPowerStageContainerType));
    c.Member("fake", &PowerStageContainer::fake).NotSaved();
}

} // namespace GameData
