// One row per participant of a race that has ended, handed on to the race event: the slots
// with per-vehicle data copied as they stand, then the participants who raced without one,
// made from their configurations. Ghosts get no row of their own (their rows stay empty).
#pragma once
#include "libs/gamelib/VData.h"
#include "libs/genericlib/GrowableArray.h"

class CAbsRace;

struct ParticipantRow : VData {
    ParticipantRow() = default;
    explicit ParticipantRow(const VData& data) : VData(data) {}

    // The participant's configuration; null for a row copied from per-vehicle data.
    CVehicleCfg* configuration = nullptr;
};

// Fills the rows from the race (nothing without one): one row for each entry of the
// settings' participant list, and never more.
void CollectRaceParticipantRows(ZUN::CGrowableArray<ParticipantRow>& rows, const CAbsRace* race);
