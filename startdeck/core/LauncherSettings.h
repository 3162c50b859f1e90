// The launcher's settings record: graphics switches, the online account and the voice-chat
// set-up. "Settings.dat" holds it byte for byte; the game reads the launcher's kept copy.
#pragma once
#include "startdeck/core/AccountText.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// An account text kept with every byte complemented so that it does not stand in the file in
// clear. Bytes 0 to 50 hold the text, its NUL and zero fill; `encoded` tells whether they are
// complemented (1) or plain (0). A first byte of 0 means no text at all.
struct InvertedText {
    static constexpr size_t kTextBytes = 51;
    static constexpr size_t kMaxLength = 50;
    uint8_t bytes[kTextBytes];
    uint8_t encoded;
};

struct VoiceSettings {
    static constexpr size_t kNameUnits = 51; // 50 characters and the terminator
    char16_t captureDeviceName[kNameUnits];
    char16_t playbackDeviceName[kNameUnits];
    uint8_t captureDeviceId[16];  // the voice kit's device identifier; all zero: none chosen
    uint8_t playbackDeviceId[16];
    int32_t microphoneVolume;     // percent, 0 to 100
    int32_t receiveVolume;        // other players' voices, percent, 0 to 100
};

// The game tests several switches for exactly 1: writers store 1 for on and 0 for off.
struct LauncherSettings {
    int32_t fog;
    int32_t depthOfField;
    int32_t wetEffects;
    int32_t bloom;
    int32_t dynamicShadows;
    int32_t particles;
    int32_t motionBlur;
    int32_t reserved; // written when the record is made; nothing reads it
    int32_t hiResTextures;
    InvertedText accountNick;
    InvertedText accountEmail;
    InvertedText accountPassword;
    VoiceSettings voice;
};

namespace Startdeck {

// Size of "Settings.dat": the record with no header, version or size field.
constexpr size_t kSettingsFileSize = 436;
constexpr int32_t kFreshVolume = 90;

void MakeFreshSettings(LauncherSettings& record);
void CopySettings(LauncherSettings& target, const LauncherSettings& source);

// Complements the text into the field (at most 50 bytes, cut at a character boundary of
// UTF-8); an empty text becomes 51 bytes of 255 with the flag set.
void EncodeInvertedText(InvertedText& field, std::string_view text);
// The field's text; empty for a field that holds none, and for one whose 51 bytes, read the
// way its flag says, carry no NUL (*unterminated is then set): such bytes and flag disagree.
AccountText DecodeInvertedText(const InvertedText& field, bool* unterminated = nullptr);
// Empties a field (a field never saved: all 52 bytes zero) and wipes what it held.
void ClearInvertedText(InvertedText& field);

// A voice device name as UTF-16 text, cut to 50 characters.
std::u16string VoiceName(const char16_t (&name)[VoiceSettings::kNameUnits]);
void SetVoiceName(char16_t (&name)[VoiceSettings::kNameUnits], std::u16string_view text);

// The file image of a record, and the reverse: bytes over `record`, as many as the file
// holds (at most 436). An account field the bytes do not hold whole (its flag or part of its
// text missing) is left empty: half a field would be read with the other half's flag.
std::vector<uint8_t> SerializeSettings(const LauncherSettings& record);
size_t DeserializeSettings(const uint8_t* data, size_t size, LauncherSettings& record);

// Brings a record read from outside to values the game understands: switches 0 or 1,
// volumes 0 to 100, terminated names, account flags 0 or 1, account fields whose bytes agree
// with their flag (others are emptied). Each repair adds one line to
// `notes` (never the text of an account field). Returns true when nothing was changed.
bool ValidateSettings(LauncherSettings& record, std::vector<std::string>& notes);

} // namespace Startdeck
