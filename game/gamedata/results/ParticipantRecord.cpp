/*
 * Placement new fills storage the caller supplies; the source arrives by value, so it may come
 * from the same array.
 */
#include "game/gamedata/results/ParticipantRecord.h"

#include <new>

void ParticipantRecord::ConstructDefault(ParticipantRecord* destination)
{
    if (destination) new (destination) ParticipantRecord();
}

ParticipantRecord* ParticipantRecord::ConstructCopy(ParticipantRecord* destination, ParticipantRecord source)
{
    if (!destination) return nullptr;
    return new (destination) ParticipantRecord(source);
}
