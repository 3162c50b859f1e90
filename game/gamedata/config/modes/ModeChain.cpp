// The chain of events an offline mode plays.
#include "game/gamedata/config/modes/ModeChain.h"

#include "game/gamedata/containers/BaseStageContainer.h"
#include "game/gamedata/reflection/TypeDescriptors.h"
#include "libs/db/Queries.h"
#include "libs/db/StageRecords.h"

namespace GameData {

// Finds the stage in progress below a root container and answers questions about its players.
// FindStageInChain does the search, and both player queries build on it with their own answer when
// no stage is found. The file also names the ghost-saving options for metadata and packs a stage's
// position for save headers.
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
    // The downcast relies on FindInChain being asked for exactly this type.
    return root ? static_cast<BaseStageContainer*>(root->FindInChain(kBaseStageContainerType)) : nullptr;
}

int32_t CurrentPlayerIndexIn(EventContainer* root)
{
    const BaseStageContainer* stage = FindStageInChain(root);
    // Drivers count from 1 and players from 0, so driver 3 is player 2.
    return stage ? stage->GetCurrentDriver() - 1 : 0;
}

bool AllOtherPlayersRetiredIn(EventContainer* root)
{
    const BaseStageContainer* stage = FindStageInChain(root);
    return stage && stage->AreAllOthersRetired(stage->GetCurrentDriver() - 1);
}

int32_t SaveHeaderStageWord(const ZUN::CObjectId& rally, const ZUN::CObjectId& track, int32_t stage)
{
    // Stays 0 when the rally or track is not found, which reads the same as the first place in the
    // list.
    uint32_t place = 0;
    if (const DB::Rally* record = DB::FindRally(rally))
        for (size_t i = 0; i < record->m_aStage.Count(); ++i)
            if (record->m_aStage[i].IsEqual(track)) {
                place = uint32_t(i);
                break;
            }
    // Track place 3 and stage 2 give 3 * 65536 + 2 = 196610. The masks keep either number from
    // spilling into the other half, and a negative stage is stored as 0.
    return int32_t((place & 0xFFFFu) << 16 | (uint32_t(stage < 0 ? 0 : stage) & 0xFFFFu));
}

} // namespace GameData
