// The career calendar's event records as the event containers read them: what kind of
// event a career event is, which championship, rally or tournament it runs and with which
// roster of opponents. The career lists ("Career/DB_CareerEventList.xml" ...) are not read
// with the database yet: until they are, whoever runs a career event sets the source the
// look-ups answer from (tests give their own records).
#pragma once
#include <cstdint>

#include "libs/genericlib/ObjectId.h"

namespace DB {

struct CareerEvent {
    const ZUN::CObjectId& GetId() const { return m_oId; }
    ZUN::CObjectId m_oId;
    // The id of "Championship", "Rally" or "Tournament".
    ZUN::CObjectId m_oType;
    ZUN::CObjectId m_oChampionshipId;
    ZUN::CObjectId m_oRallyId;
    // A career tournament record.
    ZUN::CObjectId m_oTournamentId;
    // The roster the opponents come from.
    ZUN::CObjectId m_oRoster;
};

struct CareerTournament {
    const ZUN::CObjectId& GetId() const { return m_oId; }
    ZUN::CObjectId m_oId;
    // The super special stage every match is raced on.
    ZUN::CObjectId m_oTrack;
    int32_t m_iMaxNumOfPartecipants = 16;
};

// Where the look-ups find the records; either function may be null.
struct CareerRecordSource {
    const CareerEvent* (*findEvent)(const ZUN::CObjectId& id) = nullptr;
    const CareerTournament* (*findTournament)(const ZUN::CObjectId& id) = nullptr;
};

// The source stays the caller's; null answers every look-up with null.
void SetCareerRecordSource(const CareerRecordSource* source);
// Null when no record has the id.
const CareerEvent* FindCareerEvent(const ZUN::CObjectId& id);
const CareerTournament* FindCareerTournament(const ZUN::CObjectId& id);

} // namespace DB
