// The hot seat's ghosts of a party rally or championship: each player's run of the stage is
// kept in his own ghost buffer of the mode's configuration, and the player about to drive
// races against the runs of the players who drove the stage before him. The mode registers
// the ghost module and the race behaviours that tell it about the race.
#pragma once
#include <cstdint>

#include "game/flow/modules/DefaultPhantomModule.h"
#include "game/flow/modules/GameModeRaceBehaviourContainerModule.h"
#include "game/gamedata/playermade/GhostStore.h"
#include "game/gamedata/playermade/PhantomDataSlots.h"

class PartyGhosts {
public:
    // The configuration's ghost buffers, one a player, and its marks of those holding a run
    // (both outlive the ghosts).
    PartyGhosts(GameData::PhantomDataSlots& buffers, uint8_t* used, int32_t players);
    PartyGhosts(const PartyGhosts&) = delete;
    PartyGhosts& operator=(const PartyGhosts&) = delete;

    DefaultPhantomModule& GetModule() { return m_module; }
    GameModeRaceBehaviourContainerModule& GetRaceBehaviours() { return m_raceBehaviours; }
    GameData::GhostStore& GetStore() { return m_store; }

    // After a saved game was loaded: a buffer counts as holding a run only when its mark and
    // its stored ghost both say so; then `Load` for the player about to drive.
    void SetupLoaded(int32_t player);
    // The player about to drive: his run goes to his own buffer, and the runs of the other
    // players are raced against.
    void Load(int32_t player);
    // The player's race was left: his buffer is marked when it holds his run now.
    void Play(int32_t player);
    // The stage is over: nothing is raced against until the next `Load`.
    void Reset();
    // Before the stage's `Reset`: each player's run of it is offered to slot 0 of the stage's
    // ghost slots (the stage's stored ghost, or none), which keeps the fastest under the
    // slots' rules. Answers the slots' changed mark.
    bool OfferRuns(GameData::PhantomDataSlots& stageGhost) const;

private:
    bool HoldsRun(int32_t slot) const;

    GameData::GhostStore m_store;
    uint8_t* m_pUsed;
    int32_t m_iPlayers;
    DefaultPhantomModule m_module;
    // Tells the module about the race; made after the module, so it goes first.
    GameModeRaceBehaviourContainerModule m_raceBehaviours;
};
