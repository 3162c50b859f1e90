// What the ghost register tells those who follow it: a ghost added, a ghost removed (by its
// participant), and the player's recording taking the place of a loaded ghost; and what the
// ghost manager tells when it took a new best ghost.
#pragma once
#include "game/phantom/PhantomObservers.h"

class PhantomObject;

class PhantomsRegisterListener {
public:
    virtual ~PhantomsRegisterListener() = default;
    virtual void OnGhostAdded(PhantomObject* ghost) = 0;
    virtual void OnGhostRemoved(const ParticipantId& participant) = 0;
    // from: the recording, to: the loaded ghost it replaces, vehicleModel: the recorded
    // vehicle's object id.
    virtual void OnGhostReplaced(const PhantomReplacement& replaced) = 0;
};

class PhantomReplayControllerObserver {
public:
    virtual ~PhantomReplayControllerObserver() = default;
    virtual void OnBestGhostTaken() = 0;
};
