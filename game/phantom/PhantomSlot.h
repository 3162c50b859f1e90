// One ghost a race is asked to show, as the ghost module hands it to the ghost manager: the
// ghost's participant, the stored recording to read (null: nothing to show), whether it is
// shown and whether its trail is laid on the track.
#pragma once
#include "game/gamedata/results/ParticipantId.h"

class CVehicleCfg;
namespace ZUN {
class InputStream;
}

struct PhantomSlot {
    ParticipantId participant;
    CVehicleCfg* config = nullptr;   // not owned
    ZUN::InputStream* stream = nullptr; // not owned
    bool visible = true;
    bool drawTrail = true;
};
