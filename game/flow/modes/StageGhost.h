// The ghost of a one-player rally or championship: the mode's ghost slot holds the stored
// run of the stage about to be driven (read from the player's saved ghosts), which the player
// races against; his own run takes the slot when it beats that one, and the mode then saves
// the slot as the stage's ghost. The mode registers the ghost module and the race behaviours
// that tell it about the race.
#pragma once

#include "game/flow/modules/DefaultPhantomModule.h"
#include "game/flow/modules/GameModeRaceBehaviourContainerModule.h"
#include "game/gamedata/playermade/GhostStore.h"
#include "game/gamedata/playermade/PhantomDataSlots.h"
#include "libs/genericlib/ObjectId.h"

class StageGhost {
public:
    // The mode's ghost slot (outlives the ghost).
    explicit StageGhost(GameData::PhantomDataSlots& slot);
    StageGhost(const StageGhost&) = delete;
    StageGhost& operator=(const StageGhost&) = delete;

    DefaultPhantomModule& GetModule() { return m_module; }
    GameModeRaceBehaviourContainerModule& GetRaceBehaviours() { return m_raceBehaviours; }
    GameData::GhostStore& GetStore() { return m_store; }

    // Just before the race on `track`: the slot's run is raced against when it is a run of
    // that stage (a run of another stage is emptied out); the player's run goes to the slot.
    void Show(const ZUN::CObjectId& track);
    // The stage is over: nothing is raced against until the next `Show`. The slot keeps its
    // run, which may still have to be saved.
    void Reset();

private:
    GameData::GhostStore m_store;
    DefaultPhantomModule m_module;
    // Tells the module about the race; made after the module, so it goes first.
    GameModeRaceBehaviourContainerModule m_raceBehaviours;
};
