// The chain of events an offline mode plays.
#include "game/gamedata/config/modes/ModeChain.h"

#include "game/gamedata/containers/BaseStageContainer.h"
#include "game/gamedata/reflection/TypeDescriptors.h"

namespace GameData {

const ZUN::Metadata::XmlEnum* GetXmlEnum(SavePhantomOption)
{
    static const ZUN::Metadata::XmlEnumItem kItems[] = {{"None", SavePhantomNone},
                                                        {"NoSave", SavePhantomNoSave},
                                                        {"SavePlayer1Phantom", SavePlayer1Phantom},
                                                        {"SaveAllPhantom", SaveAllPhantom}};
    static const ZUN::Metadata::XmlEnum kTable(kItems);
    return &kTable;
}

BaseStageContainer* FindStageInChain(EventContainer* root)
{
    return root ? static_cast<BaseStageContainer*>(root->FindInChain(kBaseStageContainerType)) : nullptr;
}

int32_t CurrentPlayerIndexIn(EventContainer* root)
{
    const BaseStageContainer* stage = FindStageInChain(root);
    return stage ? stage->GetCurrentDriver() - 1 : 0;
}

bool AllOtherPlayersRetiredIn(EventContainer* root)
{
    const BaseStageContainer* stage = FindStageInChain(root);
    return stage && stage->AreAllOthersRetired(stage->GetCurrentDriver() - 1);
}

} // namespace GameData
