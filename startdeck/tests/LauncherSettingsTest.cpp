// The settings record: its 436-byte file image, the inverted account texts, loading short or
// damaged files and repairing values the game would misread.
#include "startdeck/core/LauncherSettings.h"
#include "startdeck/core/SettingsFile.h"

#include "StartdeckTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <new>

using namespace Startdeck;

namespace {

// Writes the low byte first, so 90 becomes 5A 00 00 00. The offset is not checked: the image must
// already hold at least offset + 4 bytes.
void PutLe32(std::vector<uint8_t>& image, size_t offset, uint32_t v)
{
    for (int i = 0; i < 4; ++i) image[offset + size_t(i)] = uint8_t(v >> (8 * i));
}

// Sets only the low byte of each UTF-16 unit and writes no terminator. The high bytes and the
// closing zero come from the image, which must be zero-filled beforehand.
void PutUtf16(std::vector<uint8_t>& image, size_t offset, const char* ascii)
{
    for (size_t i = 0; ascii[i]; ++i) image[offset + 2 * i] = uint8_t(ascii[i]);
}

LauncherSettings Fresh()
{
    LauncherSettings r;
    MakeFreshSettings(r);
    return r;
}

} // namespace

TEST(LauncherSettings, FreshRecordFileImageIsPinned)
{
    // Whatever the lines below do not set must be zero in the file. That covers the three account
    // fields at 36 to 191, flags included, and both device ids at 396 to 427.
    std::vector<uint8_t> expected(436, 0);
    // Offsets 0, 4, ... 32 are the nine switches, each a 32-bit 1.
    for (size_t offset = 0; offset < 36; offset += 4) PutLe32(expected, offset, 1);
    PutUtf16(expected, 192, "None");
    PutUtf16(expected, 294, "None");
    PutLe32(expected, 428, 90);
    PutLe32(expected, 432, 90);
    EXPECT_EQ(SerializeSettings(Fresh()), expected);
}

TEST(LauncherSettings, FieldOffsetsRoundTrip)
{
    LauncherSettings r = Fresh();
    // The pointers follow the order of the fields in the file, four bytes each, so entry i belongs
    // at offset 4 * i. A new or moved switch has to be changed here as well.
    int32_t* switches[] = {&r.fog, &r.depthOfField, &r.wetEffects, &r.bloom, &r.dynamicShadows,
                           &r.particles, &r.motionBlur, &r.reserved, &r.hiResTextures};
    // Fills all four bytes of switch i with i + 1, so each switch is recognisable from a single
    // byte: the ninth holds 0x09090909 and shows 0x09 at offset 32.
    for (int i = 0; i < 9; ++i) *switches[i] = 0x01010101 * (i + 1);
    EncodeInvertedText(r.accountNick, "nick");
    EncodeInvertedText(r.accountEmail, "mail@example.org");
    EncodeInvertedText(r.accountPassword, "secret");
    SetVoiceName(r.voice.captureDeviceName, u"Micro \u00E9");
    SetVoiceName(r.voice.playbackDeviceName, u"Casque");
    for (int i = 0; i < 16; ++i) {
        r.voice.captureDeviceId[i] = uint8_t(0xA0 + i);
        r.voice.playbackDeviceId[i] = uint8_t(0xB0 + i);
    }
    // Four different bytes make the byte order visible: 0x44 must come first at 428 and 0x11 last
    // at 431. Both volumes lie outside 0 to 100 on purpose, since writing and reading the image
    // must carry them unchanged; limiting them is the work of ValidateSettings.
    r.voice.microphoneVolume = 0x11223344;
    r.voice.receiveVolume = -2;

    std::vector<uint8_t> image = SerializeSettings(r);
    ASSERT_EQ(image.size(), 436u);
    EXPECT_EQ(image[0], 0x01);
    EXPECT_EQ(image[32], 0x09) << "hiResTextures at 32";
    EXPECT_EQ(image[36], uint8_t(~'n')) << "accountNick at 36";
    // An account field takes 52 bytes: 51 for the text with its terminator, then the flag. 36 + 51
    // = 87, and the next field starts at 88.
    EXPECT_EQ(image[87], 1) << "nick's encoded flag at 87";
    EXPECT_EQ(image[88], uint8_t(~'m')) << "accountEmail at 88";
    EXPECT_EQ(image[140], uint8_t(~'s')) << "accountPassword at 140";
    EXPECT_EQ(image[192], 'M');
    // "Micro " is six units of two bytes, so the accented letter starts 12 bytes into the name and
    // its low byte 0xE9 comes first.
    EXPECT_EQ(image[192 + 12], 0xE9) << "UTF-16LE names";
    EXPECT_EQ(image[294], 'C') << "playback name at 294";
    EXPECT_EQ(image[396], 0xA0);
    EXPECT_EQ(image[412], 0xB0);
    EXPECT_EQ(image[428], 0x44);
    EXPECT_EQ(image[431], 0x11);
    EXPECT_EQ(image[432], 0xFE);

    // Starts from fresh values that differ from the ones written, so a field that
    // DeserializeSettings left out would keep its fresh value and show up when the two images are
    // compared.
    LauncherSettings back = Fresh();
    EXPECT_EQ(DeserializeSettings(image.data(), image.size(), back), 436u);
    EXPECT_EQ(SerializeSettings(back), image);
    EXPECT_EQ(DecodeInvertedText(back.accountEmail).View(), "mail@example.org");
    EXPECT_EQ(VoiceName(back.voice.captureDeviceName), u"Micro \u00E9");
}

TEST(LauncherSettings, InvertedTextVectors)
{
    struct Case {
        std::string text;
        std::vector<uint8_t> head; // first bytes of the field
        // The last of the 51 text bytes. The text may fill 50, so this one is always the
        // terminator, and an inverted NUL is 0xFF.
        uint8_t byte50;
    };
    const std::string fifty(50, 'a');
    const Case cases[] = {
        {"", {0xFF, 0xFF}, 0xFF},
        {"abc", {0x9E, 0x9D, 0x9C, 0xFF}, 0xFF},
        {fifty, {0x9E, 0x9E}, 0xFF},
        {fifty + "overflow", {0x9E}, 0xFF},
    };
    for (const Case& c : cases) {
        InvertedText f;
        // Old contents that are neither 0x00 nor 0xFF show that encoding writes the whole field.
        // With "abc", byte 50 lies far behind the text and would still read 0x55 if only the text
        // and its terminator were written.
        std::memset(&f, 0x55, sizeof f);
        EncodeInvertedText(f, c.text);
        // 'a' is 0x61 and its complement 0x9E; 'b' and 'c' give 0x9D and 0x9C.
        for (size_t i = 0; i < c.head.size(); ++i) EXPECT_EQ(f.bytes[i], c.head[i]) << c.text << " byte " << i;
        EXPECT_EQ(f.bytes[50], c.byte50) << c.text;
        EXPECT_EQ(f.encoded, 1);
        // The 58 bytes of the overflow case come back as their first 50; shorter texts come back
        // whole.
        EXPECT_EQ(DecodeInvertedText(f).View(), c.text.substr(0, 50));
    }
    // With flag 0 the bytes are taken as they are, so the first zero ends the text at once.
    // Inverting them regardless of the flag would give 51 bytes of 0xFF and no terminator.
    InvertedText never;
    std::memset(&never, 0, sizeof never);
    EXPECT_EQ(DecodeInvertedText(never).View(), "") << "a field never saved holds no text";

    InvertedText plain;
    std::memset(&plain, 0, sizeof plain);
    std::memcpy(plain.bytes, "plain", 5);
    EXPECT_EQ(DecodeInvertedText(plain).View(), "plain") << "flag 0 means the bytes are plain";
}

TEST(LauncherSettings, AccountTextIsCutAtACharacterBoundary)
{
    // 49 ASCII bytes and a two-byte character: the character does not fit and is left out
    // whole instead of leaving half of it.
    std::string text(49, 'x');
    // 49 + 2 = 51 bytes, one more than fits. A cut by byte count alone would keep a lone 0xC3,
    // which is not valid UTF-8.
    text += "\xC3\xA9";
    InvertedText f;
    EncodeInvertedText(f, text);
    EXPECT_EQ(DecodeInvertedText(f).View(), std::string(49, 'x'));
}

TEST(LauncherSettings, CopySettingsCopiesEveryField)
{
    LauncherSettings a = Fresh();
    a.particles = 0;
    a.reserved = 7;
    EncodeInvertedText(a.accountNick, "driver");
    SetVoiceName(a.voice.playbackDeviceName, u"Speakers");
    a.voice.captureDeviceId[3] = 9;
    a.voice.receiveVolume = 12;
    LauncherSettings b;
    // Any field that CopySettings misses keeps its 0xCC bytes and makes the images differ, so
    // fields that still hold fresh values in the source are covered too.
    std::memset(&b, 0xCC, sizeof b);
    CopySettings(b, a);
    EXPECT_EQ(SerializeSettings(b), SerializeSettings(a));
}

TEST(LauncherSettings, ShortFileReplacesOnlyTheBytesItHolds)
{
    StartdeckTest::ScratchFolder scratch;
    LauncherSettings written = Fresh();
    // Fresh switches are 1, so zeros in the first and last switch prove that the values were taken
    // from the file.
    written.fog = 0;
    written.hiResTextures = 0;
    EncodeInvertedText(written.accountNick, "nick");
    EncodeInvertedText(written.accountEmail, "someone@example.org");
    std::vector<uint8_t> image = SerializeSettings(written);
    // 100 bytes end inside the e-mail field: 88 to 99 hold its first 12 inverted bytes, while its
    // flag would be at 139.
    scratch.Write(scratch.Record(), std::string(image.begin(), image.begin() + 100));

    LauncherSettings r = Fresh();
    std::vector<std::string> notes;
    EXPECT_EQ(LoadSettingsFile(scratch.Record(), r, notes), SettingsFileState::Loaded);
    std::vector<uint8_t> got = SerializeSettings(r);
    std::vector<uint8_t> fresh = SerializeSettings(Fresh());
    // The switches and the nick come from the file; the e-mail field, of which the file holds
    // 12 bytes but not the flag, is left empty; the rest is fresh.
    EXPECT_TRUE(std::equal(got.begin(), got.begin() + 88, image.begin()));
    // Keeping the 12 bytes would pair inverted text with the fresh record's flag 0, and they would
    // then be read as plain text.
    EXPECT_TRUE(std::all_of(got.begin() + 88, got.begin() + 140, [](uint8_t b) { return b == 0; }));
    EXPECT_TRUE(std::equal(got.begin() + 140, got.end(), fresh.begin() + 140));
    EXPECT_EQ(DecodeInvertedText(r.accountNick).View(), "nick");
    ASSERT_EQ(notes.size(), 2u);
    EXPECT_NE(notes[0].find("holds 100 bytes instead of 436"), std::string::npos) << notes[0];
    EXPECT_EQ(notes[1], "account e-mail field is cut short by the end of the file; left empty");

    // A file that ends exactly between two fields leaves every field whole.
    scratch.Write(scratch.Record(), std::string(image.begin(), image.begin() + 140));
    // Starts over from a fresh record, because loading leaves the fields beyond the end of the
    // file as they were.
    r = Fresh();
    notes.clear();
    LoadSettingsFile(scratch.Record(), r, notes);
    // One note instead of two: 140 is 88 + 52, the end of the e-mail field, so no field is cut.
    EXPECT_EQ(notes.size(), 1u);
    EXPECT_EQ(DecodeInvertedText(r.accountEmail).View(), "someone@example.org");
}

TEST(LauncherSettings, AccountFieldsWhoseFlagAndBytesDisagreeAreEmptied)
{
    // Builds the field byte by byte instead of calling EncodeInvertedText, which always sets a
    // matching flag. The text may have at most 51 bytes; exactly 51 leaves no room for a
    // terminator.
    auto field = [](const std::string& text, bool complemented, uint8_t flag) {
        InvertedText f;
        std::memset(&f, 0, sizeof f);
        std::memcpy(f.bytes, text.data(), text.size());
        if (complemented)
            for (uint8_t& b : f.bytes) b = uint8_t(~b);
        f.encoded = flag;
        return f;
    };
    // Read as its flag says, a field must contain a NUL. Inverted bytes under flag 0 end in 0xFF,
    // and plain bytes under flag 1 turn their zero padding into 0xFF, so neither has one and both
    // are emptied. Flag 7 over inverted bytes still gives a readable text, which is kept with a
    // note.
    const struct {
        InvertedText field;
        const char* text; // after repair
        const char* note; // nullptr: none
    } cases[] = {
        {field("ace@example.org", true, 1), "ace@example.org", nullptr},
        {field("ace@example.org", false, 0), "ace@example.org", nullptr},
        {field("ace@example.org", true, 0), "", "account e-mail field does not match its encoding flag; left empty"},
        {field("ace@example.org", false, 1), "", "account e-mail field does not match its encoding flag; left empty"},
        {field("ace@example.org", true, 7), "ace@example.org", "account e-mail field has an unknown encoding flag"},
        {field(std::string(51, 'p'), true, 1), "", "account e-mail field does not match its encoding flag"},
    };
    for (const auto& c : cases) {
        LauncherSettings r = Fresh();
        r.accountEmail = c.field;
        std::vector<std::string> notes;
        // ValidateSettings returns true only if it had nothing to report, so keeping the text
        // under an unknown flag still counts as a repair.
        EXPECT_EQ(ValidateSettings(r, notes), c.note == nullptr);
        EXPECT_EQ(DecodeInvertedText(r.accountEmail).View(), c.text);
        if (c.note) {
            ASSERT_EQ(notes.size(), 1u);
            // Searching backwards from position 0 can match only at the start, so the expected
            // note may be just the beginning of the real one.
            EXPECT_EQ(notes[0].rfind(c.note, 0), 0u) << notes[0];
            // Notes may name the field but must not quote what it holds.
            EXPECT_EQ(notes[0].find("ace@"), std::string::npos);
        }
        // What would be saved never holds the address in clear unless it was stored so.
        const std::vector<uint8_t> image = SerializeSettings(r);
        // The 51 text bytes of the e-mail field, without the flag at 139.
        const std::string saved(image.begin() + 88, image.begin() + 139);
        if (r.accountEmail.encoded == 1) {
            EXPECT_EQ(saved.find("ace@"), std::string::npos);
        }
    }
}

TEST(LauncherSettings, AccountTextIsWipedWhenReplacedAndWhenItGoesAway)
{
    // The object is built in a buffer of the test so that its bytes can still be read after the
    // destructor has run. Placement new also means that the destructor must be called by hand,
    // once.
    alignas(AccountText) unsigned char storage[sizeof(AccountText)];
    auto* text = new (storage) AccountText("hunter2secret");
    EXPECT_EQ(text->View(), "hunter2secret");
    text->Assign("abc");
    EXPECT_EQ(text->View(), "abc");
    // A view of the buffer, not a copy, so the later search sees what Assign and the destructor
    // did to the same bytes. It reaches only text kept inside the object itself.
    const std::string_view bytes(reinterpret_cast<const char*>(storage), sizeof storage);
    EXPECT_EQ(bytes.find("2secret"), std::string_view::npos) << "the longer text's tail is wiped";
    text->Assign(std::string(60, 'z'));
    EXPECT_EQ(text->size(), AccountText::kMaxLength);
    text->~AccountText();
    EXPECT_EQ(bytes.find("zzz"), std::string_view::npos) << "nothing is left when it goes away";
}

TEST(LauncherSettings, DamagedValuesAreRepairedWithAMessage)
{
    LauncherSettings r = Fresh();
    r.fog = 2;
    r.particles = -1;
    r.voice.microphoneVolume = 500;
    r.voice.receiveVolume = -20;
    // Fills all 51 units, the last included. The repair has to give up the 51st for the
    // terminator, which leaves 50 letters.
    for (char16_t& c : r.voice.captureDeviceName) c = u'Z'; // no terminator
    std::vector<uint8_t> image = SerializeSettings(r);
    // An account field whose 51 bytes carry no NUL once decoded.
    for (size_t i = 0; i < 51; ++i) image[88 + i] = uint8_t(~'p');
    // Flag 1 matches the inverted bytes, so the missing terminator is the only thing wrong with
    // this field.
    image[88 + 51] = 1;

    LauncherSettings loaded = Fresh();
    DeserializeSettings(image.data(), image.size(), loaded);
    std::vector<std::string> notes;
    // DeserializeSettings only copies values; the repair is this separate step. Switches that are
    // neither 0 nor 1 become 1, and volumes go to the nearer limit: 500 to 100, -20 to 0.
    EXPECT_FALSE(ValidateSettings(loaded, notes));
    EXPECT_EQ(loaded.fog, 1);
    EXPECT_EQ(loaded.particles, 1);
    EXPECT_EQ(loaded.voice.microphoneVolume, 100);
    EXPECT_EQ(loaded.voice.receiveVolume, 0);
    EXPECT_EQ(VoiceName(loaded.voice.captureDeviceName), std::u16string(50, u'Z'));
    EXPECT_EQ(loaded.voice.captureDeviceName[50], 0);
    EXPECT_EQ(DecodeInvertedText(loaded.accountEmail).View(), "") << "no terminator: the bytes are not a text";
    // One note for each damaged value: two switches, two volumes, the capture name and the e-mail
    // field.
    EXPECT_EQ(notes.size(), 6u);
    for (const std::string& n : notes) EXPECT_EQ(n.find("ppp"), std::string::npos) << "account text in: " << n;

    std::vector<std::string> again;
    EXPECT_TRUE(ValidateSettings(loaded, again)) << "a repaired record needs no further repair";
    EXPECT_TRUE(again.empty());
}

TEST(LauncherSettings, GarbageFileGivesDefinedValues)
{
    StartdeckTest::ScratchFolder scratch;
    std::string garbage;
    // A fixed pattern rather than random bytes, so a failure can be repeated. The cast keeps the
    // low byte of the product.
    for (int i = 0; i < 436; ++i) garbage.push_back(char(0xA5 ^ (i * 37)));
    scratch.Write(scratch.Record(), garbage + "tail");
    LauncherSettings r = Fresh();
    std::vector<std::string> notes;
    // No ValidateSettings call follows: loading a file must include the repair. With "tail" the
    // file has 440 bytes, four more than a record.
    LoadSettingsFile(scratch.Record(), r, notes);
    // The reserved field is not in this list, so the test promises nothing about its value.
    for (int32_t v : {r.fog, r.depthOfField, r.wetEffects, r.bloom, r.dynamicShadows, r.particles, r.motionBlur,
                      r.hiResTextures})
        EXPECT_TRUE(v == 0 || v == 1);
    EXPECT_GE(r.voice.microphoneVolume, 0);
    EXPECT_LE(r.voice.microphoneVolume, 100);
    EXPECT_GE(r.voice.receiveVolume, 0);
    EXPECT_LE(r.voice.receiveVolume, 100);
    EXPECT_LE(VoiceName(r.voice.captureDeviceName).size(), 50u);
    bool toldLonger = false;
    for (const std::string& n : notes) toldLonger = toldLonger || n.find("longer than 436") != std::string::npos;
    EXPECT_TRUE(toldLonger);
}

TEST(LauncherSettings, SaveWritesOwnerOnlyThroughANewFile)
{
    StartdeckTest::ScratchFolder scratch;
    std::filesystem::create_directories(scratch.Folder());
    scratch.Write(scratch.Record(), "old contents");
    // A mode wider than the expected 0600 shows that the saved file does not inherit the mode of
    // the one it replaces.
    StartdeckTest::SetMode(scratch.Record(), 0644);
    // A second name for the old file: a new file renamed into place leaves it as it was,
    // writing over the old file would change it too.
    const std::string second = scratch.Root() + "/second-name";
    // The second name lies outside the settings folder, so the count of folder entries at the end
    // still expects just the record.
    std::filesystem::create_hard_link(scratch.Record(), second);
    LauncherSettings r = Fresh();
    std::string error;
    ASSERT_TRUE(SaveSettingsFile(scratch.Record(), r, &error)) << error;
    EXPECT_EQ(StartdeckTest::Mode(scratch.Record()), 0600u);
    const std::vector<uint8_t> image = SerializeSettings(r);
    EXPECT_EQ(scratch.Read(scratch.Record()), std::string(image.begin(), image.end()));
    EXPECT_EQ(scratch.Read(second), "old contents") << "the old file was written over instead of replaced";
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(scratch.Folder()), {}), 1)
        << "no temporary file left behind";
}

TEST(LauncherSettings, FailedSaveIsReportedAndKeepsTheOldFile)
{
    StartdeckTest::ScratchFolder scratch;
    LauncherSettings r = Fresh();
    std::string error;
    EXPECT_FALSE(SaveSettingsFile(scratch.Root() + "/missing-folder/Settings.dat", r, &error));
    EXPECT_FALSE(error.empty());

    // A folder standing where the file should be cannot be replaced.
    std::filesystem::create_directories(scratch.Record());
    // Without this the message of the first failure would satisfy the check after the second.
    error.clear();
    EXPECT_FALSE(SaveSettingsFile(scratch.Record(), r, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_TRUE(std::filesystem::is_directory(scratch.Record()));
    // The one entry is the folder standing in for the file, so a failed save must clear away its
    // temporary file too.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(scratch.Folder()), {}), 1);
}
