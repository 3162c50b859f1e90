// Our reverb configuration file ("Media\Audio\ReverbConfig.tml"): the reverb presets of the
// surroundings the sound device can select by the id of their name. Text, ASCII, lines ended
// by LF or CR LF:
//
//     QRV1
//     // comments and empty lines anywhere after the first line
//     Preset Forest 1.49 0.35 20
//
// The first line is the tag "QRV1". A preset line is "Preset", the preset's name (letters,
// digits and '_', at most 63), its decay time in seconds (above 0, at most 20), its wet gain
// (0 to 1) and its pre-delay in milliseconds (0 to 1000), separated by blanks. The name
// "NONE" is not a preset: the game selects it to switch the reverb off.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace ZUN {

struct ReverbPreset {
    uint64_t id = 0;  // Hash64 of the name: what the game selects a preset by
    std::string name;
    float decayTime = 0.0f;  // seconds
    float wetGain = 0.0f;    // 0 dry .. 1 all reverb
    float preDelayMs = 0.0f; // before the first reflection
};

namespace ReverbConfigFile {

constexpr char kTag[4] = {'Q', 'R', 'V', '1'};
// Far more than a game's surroundings use; a larger file is not a reverb configuration.
constexpr size_t kMaxFileSize = 64 * 1024;
constexpr size_t kMaxPresets = 128;
constexpr size_t kMaxLine = 255;
constexpr size_t kMaxName = 63;
constexpr float kMaxDecayTime = 20.0f;
constexpr float kMaxPreDelayMs = 1000.0f;

// Reads a whole file; false with a message naming the line and what was wrong (o_presets is
// then empty). Refused: no tag, a line over 255 characters, a byte outside printable ASCII
// but tab, CR and LF, an unknown keyword, a missing, extra or unreadable value, a value out
// of its range, a bad or reserved name, two presets of the same id, more than 128 presets.
bool Read(const uint8_t* data, size_t size, std::vector<ReverbPreset>& o_presets, std::string& o_error);

// The file text of these presets, as Read takes it back.
std::string Write(const std::vector<ReverbPreset>& presets);

} // namespace ReverbConfigFile
} // namespace ZUN
