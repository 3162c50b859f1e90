// The stream form of a ghost: a recorded drive that later races beside the player. A record
// is its format version, its sampling rate, the driver's results block and the samples of
// the car's position and rotation; version 4 drops the rotation's w (rebuilt from the other
// three and a sign bit) for one more value a sample carries. The writers and readers here
// are the one codec of that layout: the race's recorders write it, the recordings read it.
#pragma once
#include <cstdint>
#include <string>

class CAbsVehicleResults;
namespace ZUN {
class InputStream;
class OutputStream;
}

namespace GhostRecord {

// The version new records are written with, and the samples a second by default.
inline constexpr uint32_t kCurrentVersion = 4;
inline constexpr uint32_t kDefaultSampleRate = 30;
// From this version on the results block carries the lap history.
inline constexpr uint32_t kLapHistoryVersion = 2;
// From this version on the results block carries the real distance from the end.
inline constexpr uint32_t kRealDistanceVersion = 3;
// From this version on a sample stores w's sign instead of w, and the extra value.
inline constexpr uint32_t kCompactRotationVersion = 4;
// Bytes of one sample in the stream, in every version (seven floats and the flag byte, or
// six floats, the flag byte and the extra value).
inline constexpr uint32_t kSampleBytes = 29;
// The fastest rate a recorder writes (the challenge recorder's 60 a second).
inline constexpr uint32_t kMaxSampleRate = 60;

struct Sample {
    float position[3] = {};
    float rotation[4] = {0.0f, 0.0f, 0.0f, 1.0f}; // x, y, z, w
    // Each true when one of three of the car's controls was above 0.1.
    bool states[3] = {};
    float extra = 0.0f;
};

// The bits of a sample's flag byte.
inline constexpr uint8_t kFlagState0 = 0x01;
inline constexpr uint8_t kFlagState1 = 0x02;
inline constexpr uint8_t kFlagState2 = 0x04;
inline constexpr uint8_t kFlagNegativeW = 0x08;

uint8_t SampleFlags(const Sample& sample, uint32_t version);
// Each writer answers false when the stream refused a write.
bool WriteVehicleBlock(ZUN::OutputStream& out, const CAbsVehicleResults& results, uint32_t version);
bool WriteSample(ZUN::OutputStream& out, const Sample& sample, uint32_t version);
bool WriteSampleList(ZUN::OutputStream& out, const Sample* samples, uint32_t count, uint32_t version);
bool WriteRecord(ZUN::OutputStream& out, uint32_t version, uint32_t sampleRate, const CAbsVehicleResults& results,
                 const Sample* samples, uint32_t count);

// The readers of the same layout. Each answers false, with the reason in `error` (what and
// at which offset), when the stream ran short or held a number that is not finite; what
// they filled before stopping is the caller's to throw away (read into scratch).
// Fills the members the block of that version carries (the others keep their values), then
// rebuilds the lap race times as running sums of the lap times.
bool ReadVehicleBlock(ZUN::InputStream& in, CAbsVehicleResults& results, uint32_t version, std::string& error);
// Version 4 and later rebuild w from x, y, z (0 when 1 - x² - y² - z² is not positive) and
// bit 3 of the flags; earlier versions keep the stored w and leave `extra` at 0.
bool ReadSample(ZUN::InputStream& in, Sample& sample, uint32_t version, std::string& error);

} // namespace GhostRecord
