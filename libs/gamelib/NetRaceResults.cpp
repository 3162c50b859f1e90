/*
 * Carries race results between a vehicle's result object and records of fixed layout sent through
 * a bit stream. FillFrom and Write serve the sending side, Read and ApplyTo the receiving one. No
 * field is labelled on the wire, so each Write and its Read must handle the same fields in the
 * same order and width.
 */
#include "libs/gamelib/NetRaceResults.h"

#include <cmath>

#include "game/gamedata/results/AbsVehicleResults.h"

namespace {

bool Finite(float v) { return std::isfinite(v); }

} // namespace

void NetParticipantKey::Write(NET::BitStream& s) const
{
    s.WriteInt64(int64_t(id));
    s.WriteUInt32(custom);
    s.WriteUInt32(extra);
}

void NetParticipantKey::Read(NET::BitStream& s)
{
    // The casts between signed and unsigned keep the bit pattern: an id with its top bit set
    // travels as a negative number and comes back unchanged.
    id = uint64_t(s.ReadInt64());
    custom = uint32_t(s.ReadInt32());
    extra = uint32_t(s.ReadInt32());
}

void SNetSplitRecord::Write(NET::BitStream& s) const
{
    s.WriteInt32(index);
    s.WriteFloat(first);
    s.WriteFloat(second);
    key.Write(s);
}

bool SNetSplitRecord::Read(NET::BitStream& s)
{
    index = s.ReadInt32();
    first = s.ReadFloat();
    second = s.ReadFloat();
    key.Read(s);
    // The fields are assigned before this check, so a false return still leaves the record
    // overwritten.
    return !s.ReadFailed() && Finite(first) && Finite(second);
}

bool SNetSectorResult::Read(NET::BitStream& s)
{
    return SNetSplitRecord::Read(s) && index >= 0 && index < kSectors;
}

bool SNetLapResult::Read(NET::BitStream& s) { return SNetSplitRecord::Read(s) && index >= -1 && index < kLaps; }

void SNetRaceResult::Reset()
{
    // Assigning a fresh record would clear the whole key, so its last word is saved first and put
    // back.
    const uint32_t extra = key.extra;
    *this = SNetRaceResult();
    key.extra = extra;
}

void SNetRaceResult::FillFrom(const CAbsVehicleResults& r)
{
    for (int i = 0; i < 4; ++i) partialTimes[i] = r.fPartialRaceTime[i];
    for (int i = 0; i < 16; ++i) {
        lapTimes[i] = r.fLapTimeHistory[i];
        lapRaceTimes[i] = r.fLapRaceTimeHistory[i];
    }
    raceTime = r.fRaceTime;
    distanceFromEnd = r.fDistanceFromEnd;
    realDistanceFromEnd = r.fRealDistanceFromEnd;
    lap = r.iLap;
    position = r.iPos;
    disconnected = r.bDisconnected;
    finished = r.bFinish;
    distanceRun = r.fDistanceRun;
}

void SNetRaceResult::ApplyTo(CAbsVehicleResults& r) const
{
    for (int i = 0; i < 4; ++i) r.fPartialRaceTime[i] = r.fPartialLapTime[i] = r.fBestPartialTime[i] = partialTimes[i];
    for (int i = 0; i < 16; ++i) {
        r.fLapTimeHistory[i] = lapTimes[i];
        r.fLapRaceTimeHistory[i] = lapRaceTimes[i];
    }
    r.fRaceTime = raceTime;
    r.fDistanceFromEnd = distanceFromEnd;
    r.fRealDistanceFromEnd = realDistanceFromEnd;
    r.iLap = lap;
    r.iPos = position;
    r.bDisconnected = disconnected;
    r.bFinish = finished;
    r.fDistanceRun = distanceRun;
}

void SNetRaceResult::Write(NET::BitStream& s) const
{
    // The 40 floats take 1280 bits, the two bytes 16, the flags 2 and the key 128, which makes the
    // 1426 of kBits.
    s.WriteFloat(raceTime);
    for (float t : partialTimes) s.WriteFloat(t);
    for (int i = 0; i < 16; ++i) {
        s.WriteFloat(lapRaceTimes[i]);
        s.WriteFloat(lapTimes[i]);
    }
    s.WriteFloat(distanceFromEnd);
    s.WriteFloat(realDistanceFromEnd);
    // Only the low 8 bits of lap and position travel: 255 survives, 256 is written as 0.
    s.WriteByte(uint8_t(lap));
    s.WriteByte(uint8_t(position));
    s.WriteBool(disconnected);
    s.WriteBool(finished);
    key.Write(s);
    s.WriteFloat(distanceRun);
}

bool SNetRaceResult::Read(NET::BitStream& s)
{
    bool ok = true;
    auto read = [&](float& v) {
        v = s.ReadFloat();
        // One bad value keeps ok false to the end, but reading goes on, so the later fields are
        // still taken from their own places.
        ok = ok && Finite(v);
    };
    read(raceTime);
    for (float& t : partialTimes) read(t);
    for (int i = 0; i < 16; ++i) {
        read(lapRaceTimes[i]);
        read(lapTimes[i]);
    }
    read(distanceFromEnd);
    read(realDistanceFromEnd);
    lap = s.ReadByte();
    position = s.ReadByte();
    disconnected = s.ReadBool();
    finished = s.ReadBool();
    key.Read(s);
    read(distanceRun);
    return ok && !s.ReadFailed();
}
