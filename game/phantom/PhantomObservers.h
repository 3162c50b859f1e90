// What the race's ghost register and its ghosts tell their listeners: the player's recording
// handed over to a loaded ghost, and a ghost's trail attached.
#pragma once
#include "game/gamedata/results/ParticipantId.h"
#include "libs/genericlib/ObjectId.h"

// The recorded ghost's graphics handed over to the first loaded ghost.
struct PhantomReplacement {
    ParticipantId from;
    ParticipantId to;
    ZUN::CObjectId vehicleModel;
};

class PhantomEventsObserver {
public:
    virtual void OnTrailAttached(const ParticipantId& participant) = 0;
    virtual ~PhantomEventsObserver() = default;
};
