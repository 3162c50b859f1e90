/*
 * Encodes a recorded drive to a stream and decodes its results block and single samples again.
 * WriteRecord puts out the version, the rate, the results block and the counted samples, in that
 * order; the readers get the version from their caller. Nothing in the stream names a field, so
 * each reader has to take the fields in the order and under the version tests of its writer.
 * Writers go on after a refused write and answer false at the end, while readers stop at the first
 * failure and put the reason in `error`.
 */
#include "game/phantom/GhostRecord.h"

#include <cmath>
#include <cstdio>

#include "game/gamedata/results/AbsVehicleResults.h"
#include "platform/engine/InputStream.h"
#include "platform/engine/OutputStream.h"

namespace GhostRecord {

namespace {

// The write stands left of `&& ok`, so each value is still tried after a refusal; with the
// operands swapped the first failure would skip the rest.
bool WriteFloats(ZUN::OutputStream& out, const float* values, int count)
{
    bool ok = true;
    for (int i = 0; i < count; ++i) ok = out.WriteFloat(values[i]) && ok;
    return ok;
}

// Answers false in every case, so a reader can report and leave in one return statement. Text
// beyond 159 characters is cut.
bool Fail(ZUN::InputStream& in, std::string& error, const char* what)
{
    char text[160];
    std::snprintf(text, sizeof text, "ghost record: %s at offset %zu", what, in.GetPosition());
    error = text;
    return false;
}

// Values ahead of a failure are already stored, and so is the non-finite one itself. Refusing NaN
// and infinity here keeps them out of the lap sums and the root taken for w.
bool ReadFloats(ZUN::InputStream& in, float* values, int count, std::string& error)
{
    for (int i = 0; i < count; ++i) {
        if (!in.ReadFloat(values[i])) return Fail(in, error, "the stream ends inside a float");
        if (!std::isfinite(values[i])) return Fail(in, error, "a float that is not a finite number");
    }
    return true;
}

bool ReadBools(ZUN::InputStream& in, bool* const* values, int count, std::string& error)
{
    for (int i = 0; i < count; ++i)
        if (!in.ReadBool(*values[i])) return Fail(in, error, "the stream ends inside the results block");
    return true;
}

} // namespace

// States 0 and 2 set with w = -0.5 give 0x01 + 0x04 + 0x08 = 0x0D in version 4, but 0x05 in
// version 3, where w is stored whole and needs no sign bit.
uint8_t SampleFlags(const Sample& sample, uint32_t version)
{
    uint8_t flags = 0;
    if (sample.states[0]) flags |= kFlagState0;
    if (sample.states[1]) flags |= kFlagState1;
    if (sample.states[2]) flags |= kFlagState2;
    // Both zeros count as negative (the reader rebuilds w as the negative root), a NaN not.
    if (version >= kCompactRotationVersion && sample.rotation[3] <= -0.0f) flags |= kFlagNegativeW;
    return flags;
}

// The order of the writes is the format: a field moved, added or dropped here needs the same
// change in ReadVehicleBlock, and a new version test if older records are to stay readable.
bool WriteVehicleBlock(ZUN::OutputStream& out, const CAbsVehicleResults& r, uint32_t version)
{
    bool ok = out.WriteInt32(r.iLap);
    const float times[6] = {r.fRaceTime, r.fPrevRaceTime, r.fLapTime, r.fPrevLapTime, r.fBestLap, r.fBestLapBackup};
    ok = WriteFloats(out, times, 6) && ok;
    ok = WriteFloats(out, r.fPartialRaceTime, 4) && ok;
    ok = WriteFloats(out, r.fPartialLapTime, 4) && ok;
    ok = WriteFloats(out, r.fBestPartialTime, 4) && ok;
    if (version >= kLapHistoryVersion) ok = WriteFloats(out, r.fLapTimeHistory, 16) && ok;
    ok = out.WriteInt32(r.iPos) && ok;
    ok = out.WriteBool(r.bFinish) && out.WriteBool(r.bOut) && out.WriteBool(r.bDisconnected) && ok;
    ok = out.WriteFloat(r.fDistanceRun) && ok;
    ok = out.WriteBool(r.bBlackFlag) && out.WriteBool(r.bFastForwardUsed) && ok;
    const uint8_t counters[6] = {r.eChallengeReason, r.iNOfOvertakes, r.iNOfSufferedOvertakes,
                                 r.iFallCount,       r.iNOfCuts,      r.iNOfSectors};
    ok = out.Write(counters, 6) && ok;
    // Stored low byte first whatever the machine's byte order: 300 (0x012C) goes out as 2C 01. The
    // unsigned cast keeps a negative count's bits, so -1 goes out as FF FF.
    const uint16_t wide[2] = {uint16_t(r.iNOfZeroBurnOuts), uint16_t(r.iMaxWrongWayLapsDone)};
    for (uint16_t w : wide) {
        const uint8_t bytes[2] = {uint8_t(w), uint8_t(w >> 8)};
        ok = out.Write(bytes, 2) && ok;
    }
    // The real distance has to stay last in this table: versions below 3 leave it out simply by
    // writing 11 values instead of 12.
    const float values[12] = {r.fSecondsWheelie, r.fSecondsStoppie, r.fSecondsPowerSlide, r.fChallengeDamage,
                              r.fDriverDamage,   r.fEngineDamage,   r.fBrakeDamage,       r.fDamperDamage,
                              r.fSteerDamage,    r.fDistanceFromEnd, r.fMaxSpeed,         r.fRealDistanceFromEnd};
    ok = WriteFloats(out, values, version >= kRealDistanceVersion ? 12 : 11) && ok;
    ok = WriteFloats(out, r.fChallengeSpeed, 15) && ok;
    ok = out.WriteBool(r.bWreck) && ok;
    ok = out.WriteInt32(int32_t(r.eWreckReason)) && ok;
    return ok;
}

bool WriteSample(ZUN::OutputStream& out, const Sample& sample, uint32_t version)
{
    bool ok = WriteFloats(out, sample.position, 3);
    const bool compact = version >= kCompactRotationVersion;
    ok = WriteFloats(out, sample.rotation, compact ? 3 : 4) && ok;
    ok = out.WriteUInt8(SampleFlags(sample, version)) && ok;
    if (compact) ok = out.WriteFloat(sample.extra) && ok;
    return ok;
}

bool WriteSampleList(ZUN::OutputStream& out, const Sample* samples, uint32_t count, uint32_t version)
{
    // The count written has to match the samples that follow, so a null pointer makes an empty
    // list whatever count was passed.
    if (!samples) count = 0;
    bool ok = out.WriteUInt32(count);
    for (uint32_t i = 0; i < count; ++i) ok = WriteSample(out, samples[i], version) && ok;
    return ok;
}

// The version goes first because the layout of the results block and of each sample depends on it.
// A refused write leaves what was already written in the stream.
bool WriteRecord(ZUN::OutputStream& out, uint32_t version, uint32_t sampleRate, const CAbsVehicleResults& results,
                 const Sample* samples, uint32_t count)
{
    bool ok = out.WriteUInt32(version);
    ok = out.WriteUInt32(sampleRate) && ok;
    ok = WriteVehicleBlock(out, results, version) && ok;
    ok = WriteSampleList(out, samples, count, version) && ok;
    return ok;
}

bool ReadVehicleBlock(ZUN::InputStream& in, CAbsVehicleResults& r, uint32_t version, std::string& error)
{
    const char* const shortBlock = "the stream ends inside the results block";
    if (!in.ReadInt32(r.iLap)) return Fail(in, error, shortBlock);
    float* const times[6] = {&r.fRaceTime, &r.fPrevRaceTime, &r.fLapTime, &r.fPrevLapTime, &r.fBestLap, &r.fBestLapBackup};
    for (float* t : times)
        if (!ReadFloats(in, t, 1, error)) return false;
    if (!ReadFloats(in, r.fPartialRaceTime, 4, error) || !ReadFloats(in, r.fPartialLapTime, 4, error) ||
        !ReadFloats(in, r.fBestPartialTime, 4, error))
        return false;
    // For version 1 the lap history keeps the caller's values, and the running sums at the end are
    // made from those, so the caller's object should hold sensible ones beforehand.
    if (version >= kLapHistoryVersion && !ReadFloats(in, r.fLapTimeHistory, 16, error)) return false;
    if (!in.ReadInt32(r.iPos)) return Fail(in, error, shortBlock);
    bool* const flags[3] = {&r.bFinish, &r.bOut, &r.bDisconnected};
    if (!ReadBools(in, flags, 3, error) || !ReadFloats(in, &r.fDistanceRun, 1, error)) return false;
    bool* const more[2] = {&r.bBlackFlag, &r.bFastForwardUsed};
    if (!ReadBools(in, more, 2, error)) return false;
    uint8_t* const counters[6] = {&r.eChallengeReason, &r.iNOfOvertakes, &r.iNOfSufferedOvertakes,
                                  &r.iFallCount,       &r.iNOfCuts,      &r.iNOfSectors};
    for (uint8_t* c : counters)
        if (!in.ReadUInt8(*c)) return Fail(in, error, shortBlock);
    int16_t* const wide[2] = {&r.iNOfZeroBurnOuts, &r.iMaxWrongWayLapsDone};
    for (int16_t* w : wide) {
        // Joined low byte first to mirror the writer: 2C 01 gives 0x2C + 0x100 = 300, and FF FF
        // comes back as -1 through the int16_t cast.
        uint8_t bytes[2];
        if (!in.Read(bytes, 2)) return Fail(in, error, shortBlock);
        *w = int16_t(uint16_t(bytes[0] | (bytes[1] << 8)));
    }
    float* const values[12] = {&r.fSecondsWheelie, &r.fSecondsStoppie,  &r.fSecondsPowerSlide, &r.fChallengeDamage,
                               &r.fDriverDamage,   &r.fEngineDamage,    &r.fBrakeDamage,        &r.fDamperDamage,
                               &r.fSteerDamage,    &r.fDistanceFromEnd, &r.fMaxSpeed,           &r.fRealDistanceFromEnd};
    const int valueCount = version >= kRealDistanceVersion ? 12 : 11;
    for (int i = 0; i < valueCount; ++i)
        if (!ReadFloats(in, values[i], 1, error)) return false;
    if (!ReadFloats(in, r.fChallengeSpeed, 15, error)) return false;
    bool* const wreck[1] = {&r.bWreck};
    if (!ReadBools(in, wreck, 1, error)) return false;
    int32_t reason;
    if (!in.ReadInt32(reason)) return Fail(in, error, shortBlock);
    r.eWreckReason = EXR_WreckReason(reason);
    // Not stored: each lap's race time is the sum of the lap times up to it.
    float sum = 0.0f;
    // Each entry takes the sum after its own lap is added: lap times 60, 62 and 61 give 60, 122
    // and 183. A lap time of 0 repeats the sum before it.
    for (int i = 0; i < 16; ++i) r.fLapRaceTimeHistory[i] = sum += r.fLapTimeHistory[i];
    return true;
}

bool ReadSample(ZUN::InputStream& in, Sample& sample, uint32_t version, std::string& error)
{
    const bool compact = version >= kCompactRotationVersion;
    if (!ReadFloats(in, sample.position, 3, error) || !ReadFloats(in, sample.rotation, compact ? 3 : 4, error))
        return false;
    uint8_t flags;
    if (!in.ReadUInt8(flags)) return Fail(in, error, "the stream ends inside a sample");
    sample.states[0] = (flags & kFlagState0) != 0;
    sample.states[1] = (flags & kFlagState1) != 0;
    sample.states[2] = (flags & kFlagState2) != 0;
    // Reset first, so a sample object used again does not carry an old value into a record of an
    // earlier version.
    sample.extra = 0.0f;
    if (compact) {
        const float* q = sample.rotation;
        // This holds for rotations of length 1: (0, 0, 0.6) leaves 0.64, so w is 0.8, or -0.8 with
        // the sign bit. Rounding can push the rest just below zero, where the root would be NaN;
        // the test below makes that 0.
        const float rest = 1.0f - q[0] * q[0] - q[1] * q[1] - q[2] * q[2];
        const float w = rest > 0.0f ? std::sqrt(rest) : 0.0f;
        sample.rotation[3] = (flags & kFlagNegativeW) ? -w : w;
        if (!ReadFloats(in, &sample.extra, 1, error)) return false;
    }
    return true;
}

} // namespace GhostRecord
