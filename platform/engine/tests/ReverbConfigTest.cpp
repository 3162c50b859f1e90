// The reverb configuration: the file's text pinned, every kind of damage refused with its
// line and what was wrong, and the device keeping its presets when a file is refused.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "cmake/TestTempFolder.h"
#include "platform/engine/FilePaths.h"
#include "platform/engine/Hash.h"
#include "platform/engine/ReverbConfigFile.h"
#include "platform/engine/SoundManager.h"

namespace fs = std::filesystem;
using namespace ZUN;

namespace {

// Passes the text by address and length, so the reader sees exactly the bytes of the string,
// control bytes included.
bool ReadText(const std::string& text, std::vector<ReverbPreset>& presets, std::string& error)
{
    return ReverbConfigFile::Read(reinterpret_cast<const uint8_t*>(text.data()), text.size(), presets, error);
}

} // namespace

TEST(ReverbConfigFormat, PresetsReadWithTheirIdsAndWriteBackTheSameText)
{
    const std::string text = "QRV1\r\n"
                             "// the stage's surroundings\n"
                             "\n"
                             "Preset Forest 1.49 0.35 20\n"
                             "  Preset\tTunnel_2 2.5 1 0   // a comment after the values is not allowed\n";
    std::vector<ReverbPreset> presets;
    std::string error;
    EXPECT_FALSE(ReadText(text, presets, error));
    EXPECT_EQ(error, "reverb configuration: line 5: preset \"Tunnel_2\": unexpected \"//\" after the values");
    EXPECT_TRUE(presets.empty()) << "a refused file gives no presets";

    // The same content with the trailing comment gone. It still mixes a CRLF ending, a comment
    // line, a blank line, leading spaces and a tab between words, all of which the reader accepts.
    const std::string good = "QRV1\r\n// the stage's surroundings\n\nPreset Forest 1.49 0.35 20\n"
                             "  Preset\tTunnel_2 2.5 1 0\n";
    ASSERT_TRUE(ReadText(good, presets, error)) << error;
    ASSERT_EQ(presets.size(), 2u);
    EXPECT_EQ(presets[0].name, "Forest");
    // The id is not stored in the text; it is the hash of the name, and SelectReverbPreset looks
    // presets up by it.
    EXPECT_EQ(presets[0].id, Hash64("Forest"));
    EXPECT_FLOAT_EQ(presets[0].decayTime, 1.49f);
    EXPECT_FLOAT_EQ(presets[0].wetGain, 0.35f);
    EXPECT_FLOAT_EQ(presets[0].preDelayMs, 20.0f);
    EXPECT_EQ(presets[1].id, Hash64("Tunnel_2"));
    EXPECT_FLOAT_EQ(presets[1].wetGain, 1.0f);

    // Writing normalises the layout: LF endings, single spaces, no comments or blank lines.
    // Numbers carry up to nine significant digits, enough to restore any float exactly, which is
    // why 1.49 appears as 1.49000001.
    EXPECT_EQ(ReverbConfigFile::Write(presets), "QRV1\nPreset Forest 1.49000001 0.349999994 20\n"
                                                "Preset Tunnel_2 2.5 1 0\n");
    std::vector<ReverbPreset> again;
    ASSERT_TRUE(ReadText(ReverbConfigFile::Write(presets), again, error)) << error;
    ASSERT_EQ(again.size(), 2u);
    // Compared for exact equality, unlike the values above, because a round trip through the text
    // must not change a single bit.
    EXPECT_EQ(again[0].decayTime, presets[0].decayTime);
    EXPECT_EQ(again[0].wetGain, presets[0].wetGain);
}

TEST(ReverbConfigFormat, DamagedFilesAreRefusedWithTheLineAndTheReason)
{
    // One character more than the 63 a name may have.
    const std::string longName(64, 'a');
    std::string many = "QRV1\n";
    for (int i = 0; i <= 128; ++i) many += "Preset P" + std::to_string(i) + " 1 0.5 10\n";
    // Each entry damages one thing and gives the message without its common prefix, which the loop
    // below adds. The limits are probed closely: a decay time of exactly 0 is refused because that
    // range is open at the bottom, and 256 spaces are one more than a line may hold. Columns count
    // from 1, so the byte after "Preset " is at column 8. The reserved name is matched whatever
    // its case, and a repeated preset is reported on the later line.
    const struct {
        std::string text;
        const char* error;
    } cases[] = {
        {"", "line 1: not a reverb configuration (no \"QRV1\" tag)"},
        {"QRV2\nPreset A 1 0.5 10\n", "line 1: not a reverb configuration (no \"QRV1\" tag)"},
        {"QRV1\nReverb A 1 0.5 10\n", "line 2: unknown keyword \"Reverb\""},
        {"QRV1\nPreset\n", "line 2: the preset has no name"},
        {"QRV1\nPreset A-B 1 0.5 10\n", "line 2: the name \"A-B\" holds a character other than letters, digits and '_'"},
        {"QRV1\nPreset " + longName + " 1 0.5 10\n", "line 2: the name is longer than 63 characters"},
        {"QRV1\nPreset none 1 0.5 10\n", "line 2: \"NONE\" switches the reverb off and names no preset"},
        {"QRV1\nPreset A 1 0.5\n", "line 2: preset \"A\": the pre-delay is missing"},
        {"QRV1\nPreset A 1 half 10\n", "line 2: preset \"A\": the wet gain \"half\" is not a number"},
        {"QRV1\nPreset A nan 0.5 10\n", "line 2: preset \"A\": the decay time \"nan\" is not a number"},
        {"QRV1\nPreset A 0 0.5 10\n", "line 2: preset \"A\": the decay time 0 lies outside (0.000000, 20.000000]"},
        {"QRV1\nPreset A 1 1.5 10\n", "line 2: preset \"A\": the wet gain 1.5 lies outside [0.000000, 1.000000]"},
        {"QRV1\nPreset A 1 0.5 -1\n", "line 2: preset \"A\": the pre-delay -1 lies outside [0.000000, 1000.000000]"},
        {"QRV1\nPreset A 1 0.5 10\nPreset A 2 0.5 10\n", "line 3: preset \"A\" has the id of preset \"A\""},
        {"QRV1\nPreset A 1 0.5 10\n\x01\n", "line 3: byte 0x01 at column 1 is not text"},
        {"QRV1\nPreset \xC3\xA9 1 0.5 10\n", "line 2: byte 0xC3 at column 8 is not text"},
        {"QRV1\n" + std::string(256, ' ') + "\n", "line 2: longer than 255 characters"},
        {many, "line 130: more than 128 presets"},
    };
    for (const auto& c : cases) {
        // Created anew for each case, so presets or a message from the previous case cannot affect
        // the result.
        std::vector<ReverbPreset> presets;
        std::string error;
        EXPECT_FALSE(ReadText(c.text, presets, error)) << c.error;
        EXPECT_EQ(error, std::string("reverb configuration: ") + c.error);
        EXPECT_TRUE(presets.empty());
    }
    std::vector<ReverbPreset> presets;
    std::string error;
    // The tag and its newline take 5 bytes, so the total is 65536 + 5 = 65541. Blank lines are
    // valid in themselves, which leaves the size as the only reason to refuse.
    const std::string huge = "QRV1\n" + std::string(ReverbConfigFile::kMaxFileSize, '\n');
    EXPECT_FALSE(ReadText(huge, presets, error));
    EXPECT_EQ(error, "reverb configuration: line 1: the file holds 65541 bytes, more than 65536");
}

// Gives each test a folder of its own as the installation root, and a new sound manager, since the
// framework builds a fixture object per test. The root is set through a free function and outlives
// the fixture, so TearDown has to reset it.
class ReverbDevice : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The running test's name is part of the path, which keeps the folders of different tests
        // apart.
        m_root = fs::path(QelTest::TempFolder()) /
                 ("reverb_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::create_directories(m_root / "Media" / "Audio");
        ASSERT_TRUE(SetInstallRoot(m_root.c_str()));
    }
    void TearDown() override
    {
        // The root is cleared before the folder is deleted, so it does not go on pointing at a
        // directory that is gone.
        SetInstallRoot("");
        fs::remove_all(m_root);
    }
    void Write(const std::string& text)
    {
        // Opening the stream this way empties an existing file, so a second call replaces the
        // first text. Binary mode writes line endings unchanged, and the stream closes on return,
        // so the content is complete before a load reads it.
        std::ofstream out(m_root / "Media" / "Audio" / "ReverbConfig.tml", std::ios::binary);
        out << text;
    }
    fs::path m_root;
    CSoundManager m_device;
};

TEST_F(ReverbDevice, LoadsThroughTheFileLayerAndKeepsItsPresetsWhenAFileIsRefused)
{
    std::string error;
    // Nothing has been written yet, so this is the missing-file case; the message repeats the path
    // as the caller spelled it.
    EXPECT_FALSE(m_device.LoadReverbConfig("Media\\Audio\\ReverbConfig.tml", error));
    EXPECT_EQ(error, "cannot open Media\\Audio\\ReverbConfig.tml");

    Write("QRV1\nPreset Forest 1.5 0.3 20\nPreset Cave 3 0.7 40\n");
    // Backslashes and different letter case still find Media/Audio/ReverbConfig.tml, and the path
    // is remembered in the caller's spelling.
    ASSERT_TRUE(m_device.LoadReverbConfig("media\\AUDIO\\reverbconfig.tml", error)) << error;
    ASSERT_EQ(m_device.GetReverbPresets().size(), 2u);
    EXPECT_EQ(m_device.GetReverbConfigPath(), "media\\AUDIO\\reverbconfig.tml");
    EXPECT_EQ(m_device.GetActiveReverb(), nullptr) << "the reverb starts off";
    m_device.SelectReverbPreset(Hash64("Cave"));
    ASSERT_NE(m_device.GetActiveReverb(), nullptr);
    EXPECT_EQ(m_device.GetActiveReverb()->name, "Cave");
    m_device.SelectReverbPreset(Hash64("Desert"));
    // Being on and having an active preset are separate: selecting an unknown id leaves the reverb
    // on, with a null preset that callers must expect.
    EXPECT_TRUE(m_device.IsReverbOn());
    EXPECT_EQ(m_device.GetActiveReverb(), nullptr) << "an id no preset has plays none";
    m_device.SelectReverbPreset(Hash64("Forest"));
    // Forest is a known preset, so the null below comes from switching off and not from a failed
    // lookup.
    m_device.DisableReverb();
    EXPECT_EQ(m_device.GetActiveReverb(), nullptr);

    // The first preset is valid and the second has a decay time of 30, above the limit of 20. The
    // refused file also lists two presets, so the count alone could not show which list is held;
    // the name Cave at index 1 does.
    Write("QRV1\nPreset Forest 1.5 0.3 20\nPreset Tunnel 30 0.3 20\n");
    EXPECT_FALSE(m_device.LoadReverbConfig("Media\\Audio\\ReverbConfig.tml", error));
    EXPECT_EQ(error, "Media\\Audio\\ReverbConfig.tml: reverb configuration: line 3: preset \"Tunnel\": the decay time "
                     "30 lies outside (0.000000, 20.000000]");
    ASSERT_EQ(m_device.GetReverbPresets().size(), 2u) << "a refused file leaves the presets as they were";
    EXPECT_EQ(m_device.GetReverbPresets()[1].name, "Cave");
    // The two loads spelled the path differently, so this shows that the refused one did not
    // replace the remembered path either.
    EXPECT_EQ(m_device.GetReverbConfigPath(), "media\\AUDIO\\reverbconfig.tml");

    EXPECT_FALSE(m_device.LoadReverbConfig("..\\ReverbConfig.tml", error)) << "data paths stay inside the installation";
}
