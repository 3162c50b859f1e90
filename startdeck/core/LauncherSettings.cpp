// The launcher's settings record: fresh values, copies, the inverted account texts and the
// byte image of "Settings.dat".
#include "startdeck/core/LauncherSettings.h"

#include "libs/genericlib/ByteReader.h"
#include "libs/genericlib/LittleEndian.h"
#include "platform/engine/SecureWipe.h"
#include "platform/engine/String.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace Startdeck {

// Converts the launcher's settings record to and from the 436-byte little-endian image of
// "Settings.dat", and repairs values read from outside. SerializeSettings and DeserializeSettings
// walk the fields in the same order, so a field that is added, moved or resized must change in
// both, in CopySettings and in the layout checks below. DeserializeSettings takes the bytes as
// they come; ValidateSettings is the separate step that corrects them and notes each repair.
// Account texts are copied, written and read in their stored form, and only DecodeInvertedText
// turns them back into clear text.
static_assert(sizeof(InvertedText) == 52);
// The record's layout is the file's: the account fields stand at 36, 88 and 140.
static_assert(offsetof(LauncherSettings, accountNick) == 36 && offsetof(LauncherSettings, accountEmail) == 88 &&
              offsetof(LauncherSettings, accountPassword) == 140 && sizeof(LauncherSettings) == 436);

namespace {

void PutInt32(std::vector<uint8_t>& out, int32_t v) { ZUN::AppendLittleEndian(out, uint32_t(v)); }

// The view spans all 51 units, not just those before the terminator, so a name takes 102 bytes
// whatever its length and the fields after it keep their offsets.
void PutName(std::vector<uint8_t>& out, const char16_t (&name)[VoiceSettings::kNameUnits])
{
    ZUN::AppendUtf16LittleEndian(out, std::u16string_view(name, VoiceSettings::kNameUnits));
}

// Takes the units as they stand, even without a terminator; CheckName deals with that later.
void ReadName(ZUN::ByteReader& in, char16_t (&name)[VoiceSettings::kNameUnits])
{
    for (char16_t& c : name) c = char16_t(in.ReadU16());
}

void ReadInverted(ZUN::ByteReader& in, InvertedText& field)
{
    in.ReadBytes(field.bytes, sizeof field.bytes);
    field.encoded = in.ReadU8();
}

} // namespace

void MakeFreshSettings(LauncherSettings& record)
{
    // Zero is already the right fresh state for the rest: a first byte of 0 marks an account field
    // as empty, and an all-zero device id means none chosen.
    std::memset(&record, 0, sizeof record);
    record.fog = record.depthOfField = record.wetEffects = record.bloom = 1;
    record.dynamicShadows = record.particles = record.motionBlur = 1;
    record.reserved = 1;
    record.hiResTextures = 1;
    SetVoiceName(record.voice.captureDeviceName, u"None");
    SetVoiceName(record.voice.playbackDeviceName, u"None");
    record.voice.microphoneVolume = kFreshVolume;
    record.voice.receiveVolume = kFreshVolume;
}

void CopySettings(LauncherSettings& target, const LauncherSettings& source)
{
    target.fog = source.fog;
    target.depthOfField = source.depthOfField;
    target.wetEffects = source.wetEffects;
    target.bloom = source.bloom;
    target.dynamicShadows = source.dynamicShadows;
    target.particles = source.particles;
    target.motionBlur = source.motionBlur;
    target.reserved = source.reserved;
    target.hiResTextures = source.hiResTextures;
    target.accountNick = source.accountNick;
    target.accountEmail = source.accountEmail;
    target.accountPassword = source.accountPassword;
    // Going through VoiceName and SetVoiceName rather than copying the array ends the target at 50
    // units and zeroes everything after the text, even if the source has no terminator.
    SetVoiceName(target.voice.captureDeviceName, VoiceName(source.voice.captureDeviceName));
    SetVoiceName(target.voice.playbackDeviceName, VoiceName(source.voice.playbackDeviceName));
    std::memcpy(target.voice.captureDeviceId, source.voice.captureDeviceId, 16);
    std::memcpy(target.voice.playbackDeviceId, source.voice.playbackDeviceId, 16);
    target.voice.microphoneVolume = source.voice.microphoneVolume;
    target.voice.receiveVolume = source.voice.receiveVolume;
}

// The field is zeroed before the text is copied in, so the text must not point into the same
// field. The fill is complemented too: "AB" becomes 190, 189 and then 49 bytes of 255. With at
// most 50 bytes of text, the last byte is always a complemented NUL.
void EncodeInvertedText(InvertedText& field, std::string_view text)
{
    std::memset(field.bytes, 0, sizeof field.bytes);
    size_t n = ZUN::Utf8CutPoint(text, InvertedText::kMaxLength);
    std::memcpy(field.bytes, text.data(), n);
    for (uint8_t& b : field.bytes) b = uint8_t(~b);
    field.encoded = 1;
}

AccountText DecodeInvertedText(const InvertedText& field, bool* unterminated)
{
    if (unterminated) *unterminated = false;
    // Tested on the raw byte, before the flag is looked at, so a cleared field is empty under
    // either flag. An encoded empty text starts with 255 instead and ends up empty through the
    // loop below.
    if (field.bytes[0] == 0) return {};
    // Flag 0 means the bytes were left plain; anything else means complemented.
    const uint8_t mask = field.encoded != 0 ? 0xFF : 0x00;
    char clear[InvertedText::kTextBytes];
    size_t length = 0;
    // The bound is tested first, so the loop never reads past byte 50. Leaving it with length 51
    // means that no NUL was found.
    while (length < sizeof clear && uint8_t(field.bytes[length] ^ mask) != 0) {
        clear[length] = char(field.bytes[length] ^ mask);
        ++length;
    }
    AccountText text;
    if (length < sizeof clear) text.Assign(std::string_view(clear, length));
    else if (unterminated) *unterminated = true;
    // The buffer may hold a password in clear, so it is wiped on the unterminated path as well.
    ZUN::SecureWipe(clear, sizeof clear);
    return text;
}

void ClearInvertedText(InvertedText& field)
{
    // The wipe has to leave zeros, not just any filler: a first byte of 0 is what the decoder and
    // CheckAccount take as "no text".
    ZUN::SecureWipe(&field, sizeof field);
}

std::u16string VoiceName(const char16_t (&name)[VoiceSettings::kNameUnits])
{
    return std::u16string(name, ZUN::WideLengthN(name, VoiceSettings::kNameUnits - 1));
}

// The old name is erased before the new one is copied, so the text must not view the same array.
// The zero fill supplies the terminator and keeps the tail of a longer old name out of the file.
void SetVoiceName(char16_t (&name)[VoiceSettings::kNameUnits], std::u16string_view text)
{
    const size_t n = ZUN::Utf16CutPoint(text, VoiceSettings::kNameUnits - 1);
    std::fill(std::begin(name), std::end(name), char16_t(0));
    std::copy_n(text.data(), n, name);
}

std::vector<uint8_t> SerializeSettings(const LauncherSettings& r)
{
    std::vector<uint8_t> out;
    // The sizes add up to 436: nine switches 36, three account fields 156, two names 204, two
    // device ids 32, two volumes 8.
    out.reserve(kSettingsFileSize);
    for (int32_t v : {r.fog, r.depthOfField, r.wetEffects, r.bloom, r.dynamicShadows, r.particles,
                      r.motionBlur, r.reserved, r.hiResTextures})
        PutInt32(out, v);
    for (const InvertedText* f : {&r.accountNick, &r.accountEmail, &r.accountPassword}) {
        out.insert(out.end(), std::begin(f->bytes), std::end(f->bytes));
        out.push_back(f->encoded);
    }
    PutName(out, r.voice.captureDeviceName);
    PutName(out, r.voice.playbackDeviceName);
    out.insert(out.end(), std::begin(r.voice.captureDeviceId), std::end(r.voice.captureDeviceId));
    out.insert(out.end(), std::begin(r.voice.playbackDeviceId), std::end(r.voice.playbackDeviceId));
    PutInt32(out, r.voice.microphoneVolume);
    PutInt32(out, r.voice.receiveVolume);
    return out;
}

size_t DeserializeSettings(const uint8_t* data, size_t size, LauncherSettings& record)
{
    // A short file replaces only the bytes it holds: lay it over the record's own image and
    // read the whole image back.
    std::vector<uint8_t> image = SerializeSettings(record);
    // No data counts as an empty file, and bytes beyond 436 are ignored. The copy below relies on
    // this limit, since the image is exactly that long.
    const size_t used = data ? std::min(size, kSettingsFileSize) : 0;
    if (used) std::memcpy(image.data(), data, used);

    ZUN::ByteReader in(image.data(), image.size());
    // Reading goes into a separate record, so the caller's stays untouched until the whole image
    // has been read.
    LauncherSettings r;
    for (int32_t* v : {&r.fog, &r.depthOfField, &r.wetEffects, &r.bloom, &r.dynamicShadows, &r.particles,
                       &r.motionBlur, &r.reserved, &r.hiResTextures})
        *v = in.ReadI32();
    for (InvertedText* f : {&r.accountNick, &r.accountEmail, &r.accountPassword}) {
        const size_t offset = in.Position();
        ReadInverted(in, *f);
        // Clears a field only when the file ends inside it. With a 100-byte file the nick (36 to
        // 87) comes from the file, the e-mail (88 to 139) is emptied, and the password and voice
        // settings keep the record's old values. A file of exactly 88 bytes clears nothing.
        if (used > offset && used < offset + sizeof *f) ClearInvertedText(*f);
    }
    ReadName(in, r.voice.captureDeviceName);
    ReadName(in, r.voice.playbackDeviceName);
    in.ReadBytes(r.voice.captureDeviceId, 16);
    in.ReadBytes(r.voice.playbackDeviceId, 16);
    r.voice.microphoneVolume = in.ReadI32();
    r.voice.receiveVolume = in.ReadI32();
    const bool whole = !in.Failed() && in.Remaining() == 0; // always: the image has the record's size
    if (whole) record = r;
    // Both working copies hold the account fields, so they are wiped before the memory is given
    // up.
    ZUN::SecureWipe(image.data(), image.size());
    ZUN::SecureWipe(&r, sizeof r);
    return whole ? used : 0;
}

namespace {

void CheckSwitch(int32_t& value, const char* name, std::vector<std::string>& notes)
{
    if (value == 0 || value == 1) return;
    notes.push_back(std::string("graphics switch \"") + name + "\" holds " + std::to_string(value) +
                    "; taken as 1 (on)");
    value = 1;
}

void CheckVolume(int32_t& value, const char* name, std::vector<std::string>& notes)
{
    // Out-of-range values go to the nearer end: 150 becomes 100 and -5 becomes 0.
    int32_t clamped = std::clamp<int32_t>(value, 0, 100);
    if (clamped == value) return;
    notes.push_back(std::string(name) + " " + std::to_string(value) + " is outside 0 to 100; taken as " +
                    std::to_string(clamped));
    value = clamped;
}

void CheckName(char16_t (&name)[VoiceSettings::kNameUnits], const char* what, std::vector<std::string>& notes)
{
    if (std::find(std::begin(name), std::end(name), char16_t(0)) != std::end(name)) return;
    notes.push_back(std::string(what) + " has no terminator; cut to 50 characters");
    // A copy is needed here because SetVoiceName zeroes the array before it reads the text.
    const std::u16string cut(name, VoiceSettings::kNameUnits - 1);
    SetVoiceName(name, cut);
}

void CheckAccount(InvertedText& field, const char* what, std::vector<std::string>& notes)
{
    if (field.bytes[0] == 0) return;
    bool unterminated = false;
    // A wrong flag shows up as a missing NUL: "AB" stored complemented but flagged 0 reads as 190,
    // 189, 255 and so on, with no zero among the 51 bytes.
    const AccountText text = DecodeInvertedText(field, &unterminated);
    // The text itself is never put into a message.
    if (unterminated) {
        // Bytes read the wrong way round carry no terminator: kept, they would be saved back
        // in clear.
        notes.push_back(std::string(what) + " does not match its encoding flag; left empty");
        ClearInvertedText(field);
        return;
    }
    // A plain text with flag 0 is valid and stays plain. Only flags from 2 up go on; the decoder
    // has already read those as complemented, so encoding the text again just brings the flag to
    // 1.
    if (field.encoded <= 1) return;
    notes.push_back(std::string(what) + " has an unknown encoding flag; taken as encoded");
    EncodeInvertedText(field, text.View());
}

} // namespace

bool ValidateSettings(LauncherSettings& r, std::vector<std::string>& notes)
{
    // The caller's list may already hold notes, so the result compares counts instead of testing
    // for an empty list. This works only while every repair adds a note.
    const size_t before = notes.size();
    CheckSwitch(r.fog, "fog", notes);
    CheckSwitch(r.depthOfField, "depthOfField", notes);
    CheckSwitch(r.wetEffects, "wetEffects", notes);
    CheckSwitch(r.bloom, "bloom", notes);
    CheckSwitch(r.dynamicShadows, "dynamicShadows", notes);
    CheckSwitch(r.particles, "particles", notes);
    CheckSwitch(r.motionBlur, "motionBlur", notes);
    CheckSwitch(r.hiResTextures, "hiResTextures", notes);
    CheckAccount(r.accountNick, "account nick field", notes);
    CheckAccount(r.accountEmail, "account e-mail field", notes);
    CheckAccount(r.accountPassword, "account password field", notes);
    CheckName(r.voice.captureDeviceName, "voice capture device name", notes);
    CheckName(r.voice.playbackDeviceName, "voice playback device name", notes);
    CheckVolume(r.voice.microphoneVolume, "microphone volume", notes);
    CheckVolume(r.voice.receiveVolume, "receive volume", notes);
    return notes.size() == before;
}

} // namespace Startdeck
