// What the race's ghost list and its entries tell their listeners: ghosts added, removed or
// handed over to another participant, and a ghost's recorded path set.
#pragma once
#include "game/gamedata/results/ParticipantId.h"
#include "libs/genericlib/ObjectId.h"

class PhantomEntry;

// The recorded ghost's graphics handed over to the first loaded ghost.
struct PhantomReplacement {
    ParticipantId from;
    ParticipantId to;
    ZUN::CObjectId vehicleModel;
};

class PhantomsRegisterObserver {
public:
    virtual ~PhantomsRegisterObserver() = default;
    virtual void OnPhantomAdded(PhantomEntry& entry) = 0;
    virtual void OnPhantomRemoved(const ParticipantId& participant) = 0;
    virtual void OnPhantomReplaced(const PhantomReplacement& replacement) = 0;
};

class PhantomEventsObserver {
public:
    virtual void OnPathSet(const ParticipantId& participant) = 0;
    virtual ~PhantomEventsObserver() = default;
};
