// The race messages' records: a participant's key as it travels, a sector or lap time
// (messages 136 and 137) and a whole race result (message 138, and each entry of the
// host's final table, message 139). Bit-exact: peers of every build read them.
#pragma once
#include <cstdint>

#include "libs/network/messages/MsgExecutor.h"

class CAbsVehicleResults;

// 16 bytes on the wire: the player's 64-bit network id, the next 32-bit word of his
// participant id, then 4 bytes that travel with it. Lookups compare the first 12 bytes.
struct NetParticipantKey {
    uint64_t id = 0;
    uint32_t custom = 0;
    uint32_t extra = 0;

    bool Matches(const NetParticipantKey& o) const { return id == o.id && custom == o.custom; }
    // The ninth byte: set for a participant that takes no part in the counts (a spectator's
    // mark).
    uint8_t FlagByte() const { return uint8_t(custom & 0xFF); }
    void Write(NET::BitStream& s) const;
    void Read(NET::BitStream& s);
};

// Message 136 (index: the sector 0 to 3; first: its partial lap time; second: the sender's
// distance from the end) and message 137 (index: the lap just completed from 0, -1 resets
// the laps; first: its lap time; second: the race time at its end). Wire: index (32),
// first (32), second (32), key (128).
struct SNetSplitRecord : public NET::SerializableInterface {
    NetParticipantKey key;
    int32_t index = 0;
    float first = 0.0f;
    float second = 0.0f;

    void Write(NET::BitStream& s) const override;
    // False for a short payload or a non-finite value.
    bool Read(NET::BitStream& s) override;
};

struct SNetSectorResult : public SNetSplitRecord {
    static constexpr int kSectors = 4;
    // Also false for a sector outside 0 to 3.
    bool Read(NET::BitStream& s) override;
};

struct SNetLapResult : public SNetSplitRecord {
    static constexpr int kLaps = 16;
    // Also false for an index outside -1 to 15.
    bool Read(NET::BitStream& s) override;
};

// A participant's race result. Wire order (1426 bits): race time; the 4 partial times; for
// each of the 16 laps its race time then its lap time; distance from the end; real distance
// from the end; lap (8 bits); position (8 bits); disconnected (1 bit); finished (1 bit);
// key (128); distance run.
struct SNetRaceResult : public NET::SerializableInterface {
    static constexpr uint32_t kBits = 1426;
    static constexpr float kFarFromEnd = 999999.0f;

    NetParticipantKey key;
    float partialTimes[4] = {};
    float lapTimes[16] = {};
    float lapRaceTimes[16] = {};
    float raceTime = 0.0f;
    float distanceFromEnd = kFarFromEnd;
    float realDistanceFromEnd = kFarFromEnd;
    int32_t lap = 0;
    int32_t position = 0;
    bool disconnected = false;
    bool finished = false;
    float distanceRun = 0.0f;

    // Race time, distance run and every time 0, both distances from the end far, lap,
    // position and both flags 0, the key's first 12 bytes 0 (its last 4 kept).
    void Reset();
    // From a participant's results (the partial times from fPartialRaceTime).
    void FillFrom(const CAbsVehicleResults& r);
    // Into a participant's results: the partial times into all three partial arrays.
    void ApplyTo(CAbsVehicleResults& r) const;

    void Write(NET::BitStream& s) const override;
    // False for a short payload or a non-finite value; the record is then partly read and
    // must not be used.
    bool Read(NET::BitStream& s) override;
};
