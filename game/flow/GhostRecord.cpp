/*
 * Writes a ghost recording to a stream: the version, the sample rate, the vehicle's results and
 * then a counted list of samples. WriteRecord hands its version on to the parts, which choose
 * their layout by it, so the order and number of the writes are the format itself. A failed write
 * turns the result false but does not stop the later steps, so after false the stream may hold
 * only part of a record.
 */
#include "game/flow/GhostRecord.h"

#include "game/gamedata/results/AbsVehicleResults.h"
#include "platform/engine/OutputStream.h"

namespace GhostRecord {

namespace {

bool WriteFloats(ZUN::OutputStream& out, const float* values, int count)
{
    bool ok = true;
    // The write stands left of && so that it runs even after an earlier failure; the other way
    // round, the first failure would skip the remaining values.
    for (int i = 0; i < count; ++i) ok = out.WriteFloat(values[i]) && ok;
    return ok;
}

} // namespace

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

bool WriteVehicleBlock(ZUN::OutputStream& out, const CAbsVehicleResults& r, uint32_t version)
{
    bool ok = out.WriteInt32(r.iLap);
    const float times[6] = {r.fRaceTime, r.fPrevRaceTime, r.fLapTime, r.fPrevLapTime, r.fBestLap, r.fBestLapBackup};
    ok = WriteFloats(out, times, 6) && ok;
    ok = WriteFloats(out, r.fPartialRaceTime, 4) && ok;
    ok = WriteFloats(out, r.fPartialLapTime, 4) && ok;
    ok = WriteFloats(out, r.fBestPartialTime, 4) && ok;
    // The 16 floats are present or absent by version alone, so a reader needs the version to find
    // the fields after them.
    if (version >= kLapHistoryVersion) ok = WriteFloats(out, r.fLapTimeHistory, 16) && ok;
    ok = out.WriteInt32(r.iPos) && ok;
    ok = out.WriteBool(r.bFinish) && out.WriteBool(r.bOut) && out.WriteBool(r.bDisconnected) && ok;
    ok = out.WriteFloat(r.fDistanceRun) && ok;
    ok = out.WriteBool(r.bBlackFlag) && out.WriteBool(r.bFastForwardUsed) && ok;
    const uint8_t counters[6] = {r.eChallengeReason, r.iNOfOvertakes, r.iNOfSufferedOvertakes,
                                 r.iFallCount,       r.iNOfCuts,      r.iNOfSectors};
    ok = out.Write(counters, 6) && ok;
    const uint16_t wide[2] = {uint16_t(r.iNOfZeroBurnOuts), uint16_t(r.iMaxWrongWayLapsDone)};
    for (uint16_t w : wide) {
        // The low byte goes first whatever the machine's own byte order: 300 (0x012C) is written
        // as 0x2C, 0x01.
        const uint8_t bytes[2] = {uint8_t(w), uint8_t(w >> 8)};
        ok = out.Write(bytes, 2) && ok;
    }
    const float values[12] = {r.fSecondsWheelie, r.fSecondsStoppie, r.fSecondsPowerSlide, r.fChallengeDamage,
                              r.fDriverDamage,   r.fEngineDamage,   r.fBrakeDamage,       r.fDamperDamage,
                              r.fSteerDamage,    r.fDistanceFromEnd, r.fMaxSpeed,         r.fRealDistanceFromEnd};
    ok = WriteFloats(out, values, 12) && ok;
    ok = WriteFloats(out, r.fChallengeSpeed, 15) && ok;
    ok = out.WriteBool(r.bWreck) && ok;
    ok = out.WriteInt32(int32_t(r.eWreckReason)) && ok;
    return ok;
}

bool WriteSample(ZUN::OutputStream& out, const Sample& sample, uint32_t version)
{
    bool ok = WriteFloats(out, sample.position, 3);
    // The compact form drops w, whose sign travels in the flags, and adds the extra value after
    // them. Both forms come to seven floats and a flag byte: 3 + 3 + 1 against 3 + 4.
    const bool compact = version >= kCompactRotationVersion;
    ok = WriteFloats(out, sample.rotation, compact ? 3 : 4) && ok;
    ok = out.WriteUInt8(SampleFlags(sample, version)) && ok;
    if (compact) ok = out.WriteFloat(sample.extra) && ok;
    return ok;
}

bool WriteSampleList(ZUN::OutputStream& out, const Sample* samples, uint32_t count, uint32_t version)
{
    // A null pointer is written as an empty list, so the count in the stream matches the samples
    // that follow.
    if (!samples) count = 0;
    bool ok = out.WriteUInt32(count);
    for (uint32_t i = 0; i < count; ++i) ok = WriteSample(out, samples[i], version) && ok;
    return ok;
}

bool WriteRecord(ZUN::OutputStream& out, uint32_t version, uint32_t sampleRate, const CAbsVehicleResults& results,
                 const Sample* samples, uint32_t count)
{
    bool ok = out.WriteUInt32(version);
    ok = out.WriteUInt32(sampleRate) && ok;
    ok = WriteVehicleBlock(out, results, version) && ok;
    ok = WriteSampleList(out, samples, count, version) && ok;
    return ok;
}

} // namespace GhostRecord
