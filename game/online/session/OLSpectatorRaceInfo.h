// What the host tells the match's spectators of the running race: one entry for each
// racing player (his own car), whether his result is known, his place, and the state of
// each of the stage's five sectors (done, being driven, to come) as the lobby's sector
// bars show them. The session sends it every 2 seconds through its current helper; this
// fills it from the race that follows the session.
#pragma once
#include <cstdint>

#include "libs/onlinelib/SessionMessages.h"

class CAbsVehicleResults;
class NetRaceMng;
struct NetRaceParticipant;

namespace ONLINE {
class CXR_OnlineSession;
class OnlineSessionBase;
}

class OLSpectatorRaceInfo {
public:
    // A sector's state, as the lobby's colours number them.
    static constexpr uint8_t kSectorDone = 0;
    static constexpr uint8_t kSectorDriven = 1;
    static constexpr uint8_t kSectorToCome = 2;
    static constexpr uint32_t kSectors = 5;
    // The largest place the entry carries (5 bits).
    static constexpr int32_t kMaxPlace = 31;

    // One participant's entry: his id with the kind of his own car (0); the flag when his
    // result is known (`resultKnown`, or his results finished or out of the race); his place
    // (0 unknown, at most 31); each split the car has reached (the highest one reached
    // counts the ones before it too) a sector done, the finish the last; the first sector
    // not done is being driven once the race has begun (`racing`), the later ones to come.
    // Without results every sector is to come.
    static ONLINE::MsgSpectatorInfo::Entry MakeEntry(uint64_t playerId, const CAbsVehicleResults* results,
                                                     bool resultKnown, bool racing);
    // The entries of the race's participants in their order, at most 16; participants
    // carrying a spectator's mark or without an id are left out. False when nobody is left.
    static bool Fill(const NetRaceParticipant* const* participants, int count, bool racing,
                     ONLINE::MsgSpectatorInfo& out);
    static bool Fill(const NetRaceMng& manager, bool racing, ONLINE::MsgSpectatorInfo& out);
    // From the current race when it is an online race following that session (false
    // otherwise: nothing is sent).
    static bool FillFromCurrentRace(const ONLINE::OnlineSessionBase& session, ONLINE::MsgSpectatorInfo& out);
    // Both of the session's helpers take the current race as the source of what spectators
    // are told (the source holds nothing but the session, whose helpers keep it).
    static void Install(ONLINE::CXR_OnlineSession& session);
};
