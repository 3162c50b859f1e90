// Qel2's menus heard through the path a player's speakers take: OpenAL's own output driver
// writing to a file ("wave", 16-bit as its settings ask), on the sample installation. After
// the start page the main menu is kept for five seconds; three seconds of the output hold the
// menus' music, above -30 dBFS, its strongest pitch from 40 to 1,000 Hz one of the notes the
// menu album's tunes play (their A minor tune, their drones) within 1 %.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "cmake/TestPitch.h"

namespace {

int Shell(const std::string& command) { return std::system(command.c_str()); }

std::string ReadText(const std::filesystem::path& file)
{
    std::ifstream in(file);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The output's samples, left and right averaged; empty (with the reason) when it is not
// 16-bit stereo PCM (plain, or the extensible form OpenAL writes). Its data runs to the
// file's end whatever the header's sizes say.
std::vector<double> ReadOutput(const std::filesystem::path& file, uint32_t& o_rate, std::string& why)
{
    std::ifstream in(file, std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto u16 = [&](size_t at) { return uint32_t(uint8_t(bytes[at])) | uint32_t(uint8_t(bytes[at + 1])) << 8; };
    const auto u32 = [&](size_t at) { return u16(at) | u16(at + 2) << 16; };
    std::vector<double> mono;
    if (bytes.size() < 44 || std::string(bytes.data(), 4) != "RIFF" || std::string(bytes.data() + 8, 4) != "WAVE") {
        why = "the output is not a WAV file";
        return mono;
    }
    size_t at = 12, data = 0;
    bool pcm16Stereo = false;
    while (at + 8 <= bytes.size()) {
        const std::string id(bytes.data() + at, 4);
        const size_t length = u32(at + 4);
        if (id == "fmt " && at + 24 <= bytes.size()) {
            const uint32_t format = u16(at + 8);
            pcm16Stereo = (format == 1 || format == 0xFFFE) && u16(at + 10) == 2 && u16(at + 22) == 16;
            o_rate = u32(at + 12);
        }
        if (id == "data") {
            data = at + 8;
            break;
        }
        at += 8 + length + (length & 1);
    }
    if (!pcm16Stereo || !data || o_rate == 0) {
        why = "the output is not 16-bit stereo PCM";
        return mono;
    }
    mono.resize((bytes.size() - data) / 4);
    for (size_t i = 0; i < mono.size(); ++i) {
        const auto left = int16_t(u16(data + 4 * i)), right = int16_t(u16(data + 4 * i + 2));
        mono[i] = (double(left) + double(right)) / 2.0;
    }
    return mono;
}

} // namespace

TEST(SoundOutput, TheMainMenuPlaysTheMenuAlbumsToneThroughOpenAlsOwnOutput)
{
    std::random_device random;
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / ("qel2output" + std::to_string(random()));
    std::filesystem::create_directories(folder);
    const std::filesystem::path output = folder / "output.wav";
    std::ofstream(folder / "alsoft.conf") << "[general]\nsample-type=int16\nfrequency=48000\nchannels=stereo\n"
                                             "[wave]\nfile=" << output.string() << "\n";
    // Frames are paced by the clock without --frame-time: 300 of them keep the main menu for
    // five seconds or more.
    std::ofstream(folder / "menu.txt") << "wait Start\n0 pad 0:start\nwait maybe:FirstBootInit\n0 pad 0:ok\n"
                                          "wait Main\n300 end\n";
    const std::filesystem::path said = folder / "said.txt";
    const int code = Shell("ALSOFT_DRIVERS=wave ALSOFT_CONF=" + (folder / "alsoft.conf").string() + " QEL_APPDATA=" +
                           (folder / "appdata").string() + " XDG_CONFIG_HOME=" + (folder / "config").string() +
                           " timeout -s KILL 300 " QEL2_PROGRAM " --installation=" QEL2_SAMPLE
                           " --frames=200000 --no-window --sound=openal --input-script=" +
                           (folder / "menu.txt").string() + " >" + said.string() + " 2>&1");
    const std::string text = ReadText(said);
    std::error_code ignored;
    ASSERT_EQ(0, code) << text;
    ASSERT_NE(text.find("audio device: openal\n"), std::string::npos) << text;
    EXPECT_NE(text.find("Qel2 sound: openal, 0 errors\n"), std::string::npos) << "AL reported errors:\n" << text;
    // The output's latency as the device reported it at the end: within 60 ms.
    const size_t latencyAt = text.find("Qel2 sound output latency: ");
    ASSERT_NE(latencyAt, std::string::npos) << "no output latency reported:\n" << text;
    const double latency = std::strtod(text.c_str() + latencyAt + 27, nullptr);
    EXPECT_GE(latency, 0.0);
    EXPECT_LE(latency, 60.0) << "ms of output latency";

    uint32_t rate = 0;
    std::string why;
    const std::vector<double> samples = ReadOutput(output, rate, why);
    std::filesystem::remove_all(folder, ignored);
    ASSERT_FALSE(samples.empty()) << why;
    ASSERT_EQ(rate, 48000u);
    // The menus' loudest three seconds (in steps of a tenth): the album's songs play with
    // five seconds of silence between them.
    const size_t span = 3 * size_t(rate), step = rate / 10;
    ASSERT_GT(samples.size(), span) << "the output holds less than three seconds";
    std::vector<double> energy(samples.size() / step + 1, 0.0);
    for (size_t i = 0; i < samples.size(); ++i) energy[i / step] += samples[i] * samples[i];
    size_t loudest = 0;
    double sum = -1.0;
    for (size_t from = 0; from + span <= samples.size(); from += step) {
        double e = 0.0;
        for (size_t k = from / step; k < (from + span) / step; ++k) e += energy[k];
        if (e > sum) {
            sum = e;
            loudest = from;
        }
    }
    const double* last = samples.data() + loudest;
    const double dbfs = 10.0 * std::log10(sum / double(span) / (32768.0 * 32768.0) + 1e-30);
    EXPECT_GT(dbfs, -30.0) << "the menus' loudest three seconds are too quiet";
    // Every second sample (24 kHz is ample below 1 kHz), half-hertz steps.
    std::vector<double> decimated(span / 2);
    for (size_t i = 0; i < decimated.size(); ++i) decimated[i] = last[2 * i];
    const double pitch = QelTest::StrongestPitch(decimated.data(), decimated.size(), rate / 2.0, 40.0, 1000.0, 0.5);
    const double notes[] = {110.0, 130.81, 164.81, 196.0, 392.0, 440.0, 523.25, 587.33, 659.26, 783.99};
    EXPECT_TRUE(std::any_of(std::begin(notes), std::end(notes), [&](double note) { return std::abs(pitch - note) <= note / 100; }))
        << "the menus' strongest pitch is " << pitch << " Hz";
}
