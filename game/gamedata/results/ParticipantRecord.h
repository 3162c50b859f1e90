// A participant with two further ids, as the race's 3D resources keep them in a growable
// array (inserted at a position). Copies carry the participant as a plain ParticipantId.
#pragma once
#include "game/gamedata/results/ParticipantId.h"
#include "libs/genericlib/ObjectId.h"

struct ParticipantRecord {
    // The default record, in place; nothing for a null destination.
    static void ConstructDefault(ParticipantRecord* destination);
    // A copy of the source's participant (Id and custom id) and both ids, in place; returns
    // the destination (null for null, with nothing written).
    static ParticipantRecord* ConstructCopy(ParticipantRecord* destination, ParticipantRecord source);

    // The empty participant (empty Id, no custom id).
    ParticipantId participant;
    ZUN::CObjectId firstId;
    ZUN::CObjectId secondId;
};
