// The sample installation's sounds as built: every wave its sound libraries name is in the
// bank beside the library, 16-bit at the rate its recipe gives and not silent; the engine
// loops the car's engine script plays sound at their engine speed's firing pitch and loop
// without a click; the co-driver speaks every word the stages' pace notes call, each word
// between 0.15 and 1.5 s; the menus' music is a tune, many seconds long and never silent.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "platform/engine/WaveBankFile.h"
#include "tools/soundtool/SoundRecipe.h"
#include "tools/soundtool/tests/SoundMeasure.h"

namespace {

namespace fs = std::filesystem;

const fs::path kFiles = QEL_SAMPLE_FILES;
const fs::path kStage = QEL_SAMPLE_STAGE;

std::string Read(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<std::string> AllMatches(const std::string& text, const std::string& pattern)
{
    std::vector<std::string> found;
    const std::regex re(pattern);
    for (auto it = std::sregex_iterator(text.begin(), text.end(), re); it != std::sregex_iterator(); ++it)
        found.push_back((*it)[1].str());
    return found;
}

struct Wave {
    uint32_t rate = 0;
    uint16_t channels = 0;
    std::vector<int16_t> samples;
};

// A built bank's waves by name; empty (with a failure) when it does not read.
std::map<std::string, Wave> Bank(const fs::path& path)
{
    std::map<std::string, Wave> waves;
    const std::string bytes = Read(path);
    std::vector<ZUN::WaveBankFile::Entry> entries;
    std::string error;
    const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
    if (!ZUN::WaveBankFile::Read(data, bytes.size(), entries, error)) {
        ADD_FAILURE() << path << ": " << error;
        return waves;
    }
    for (const auto& e : entries) {
        Wave& w = waves[e.name];
        w.rate = e.sampleRate;
        w.channels = e.channels;
        // 16-bit samples: the entry's frames fill two bytes a sample within the file.
        const size_t count = size_t(e.frameCount) * e.channels;
        EXPECT_LE(e.dataOffset + 2 * count, bytes.size()) << path << ": " << e.name;
        if (e.dataOffset + 2 * count > bytes.size()) continue;
        w.samples.resize(count);
        for (size_t i = 0; i < count; ++i)
            w.samples[i] = int16_t(uint16_t(data[e.dataOffset + 2 * i] | (data[e.dataOffset + 2 * i + 1] << 8)));
    }
    return waves;
}

// A bank list's entries: name and what follows "=".
std::map<std::string, std::string> ListEntries(const fs::path& list)
{
    std::map<std::string, std::string> entries;
    std::istringstream lines(Read(list));
    for (std::string line; std::getline(lines, line);) {
        const size_t eq = line.find('=');
        if (line.empty() || line[0] == '#' || eq == std::string::npos) continue;
        auto trim = [](std::string s) {
            s.erase(0, s.find_first_not_of(" \t\r"));
            s.erase(s.find_last_not_of(" \t\r") + 1);
            return s;
        };
        entries[trim(line.substr(0, eq))] = trim(line.substr(eq + 1));
    }
    return entries;
}

// The rate a list's line gives its entry: a recipe's or a tone's "R Hz" after the length,
// spoken words espeak-ng's 22050 Hz.
uint32_t ListedRate(const std::string& what)
{
    if (what.rfind("say ", 0) == 0) return 22050;
    std::smatch m;
    if (std::regex_search(what, m, std::regex(" s ([0-9]+) Hz"))) return uint32_t(std::stoul(m[1].str()));
    return 0;
}

TEST(SampleSounds, EveryNamedWaveIsBuiltAt16BitsAtItsRateAndHeard)
{
    int libraries = 0, waves = 0;
    for (const auto& item : fs::recursive_directory_iterator(kFiles / "Sfx")) {
        const fs::path xml = item.path();
        if (xml.extension() != ".xml") continue;
        const std::string text = Read(xml);
        if (text.find("<WavePack>") == std::string::npos) continue;
        ++libraries;
        const fs::path list = fs::path(xml).replace_extension(".xwb.txt");
        ASSERT_TRUE(fs::exists(list)) << xml << " has no bank list beside it";
        const fs::path built = kStage / fs::relative(fs::path(xml).replace_extension(".xwb"), kFiles);
        const std::map<std::string, Wave> bank = Bank(built);
        const std::map<std::string, std::string> listed = ListEntries(list);
        for (const std::string& name : AllMatches(text, "<szResourceName>([^<]+)</szResourceName>")) {
            ++waves;
            const auto wave = bank.find(name);
            ASSERT_NE(wave, bank.end()) << built << " lacks " << name;
            ASSERT_TRUE(listed.count(name)) << list << " lacks " << name;
            EXPECT_EQ(wave->second.rate, ListedRate(listed.at(name))) << name;
            EXPECT_EQ(wave->second.channels, 1) << name;
            // Not silent: louder than -40 dB of full scale on average.
            EXPECT_GT(SoundMeasure::Rms(wave->second.samples), 0.01) << built << ": " << name;
        }
    }
    EXPECT_GE(libraries, 12);
    EXPECT_GE(waves, 60);
}

// Each waveform block of an engine script: its sample index and the engine speed at which it
// plays at its own pitch (its frequency curve's point of ratio 1; 0 without one).
struct EngineWaveform {
    int index = -1;
    double rpm = 0;
};

std::vector<EngineWaveform> EngineWaveforms(const std::string& script, int& engineWaveforms)
{
    std::vector<EngineWaveform> forms;
    std::istringstream lines(script);
    std::map<int, double> x, y;
    engineWaveforms = 0;
    for (std::string key, value; lines >> key;) {
        if (key == "EndStruct") {
            for (const auto& [point, ratio] : y)
                if (ratio == 1.0 && !forms.empty()) forms.back().rpm = x[point];
            x.clear();
            y.clear();
            continue;
        }
        if (!(lines >> value)) break;
        std::smatch m;
        if (key == "uiWaveForms") engineWaveforms = std::stoi(value);
        if (key == "iWaveFormSampleIndex") forms.push_back({std::stoi(value), 0});
        if (std::regex_match(key, m, std::regex("fWaveFormFreqPoint([0-9])([XY])")))
            (m[2] == "X" ? x : y)[std::stoi(m[1].str())] = std::stod(value);
    }
    return forms;
}

TEST(SampleSounds, EngineLoopsSoundAtTheirSpeedsFiringPitchAndLoopWithoutAClick)
{
    int checked = 0;
    for (const auto& item : fs::directory_iterator(kFiles / "Sfx" / "Scripts" / "Engine")) {
        const std::string script = Read(item.path());
        std::smatch library;
        ASSERT_TRUE(std::regex_search(script, library, std::regex("szFileName ([^\r\n]+)"))) << item.path();
        std::string rel = library[1].str();
        for (char& c : rel)
            if (c == '\\') c = '/';
        const std::vector<std::string> names =
            AllMatches(Read(kFiles / rel), "<szResourceName>([^<]+)</szResourceName>");
        const std::map<std::string, Wave> bank = Bank(kStage / fs::path(rel).replace_extension(".xwb"));
        int engineWaveforms = 0;
        const std::vector<EngineWaveform> forms = EngineWaveforms(script, engineWaveforms);
        ASSERT_GE(int(forms.size()), engineWaveforms) << item.path();
        for (int i = 0; i < engineWaveforms; ++i) {
            const EngineWaveform& form = forms[size_t(i)];
            ASSERT_GT(form.rpm, 0) << item.path() << ": waveform " << i << " never plays at its own pitch";
            ASSERT_LT(size_t(form.index), names.size()) << item.path();
            const Wave& wave = bank.at(names[size_t(form.index)]);
            const double want = form.rpm / 30;
            EXPECT_NEAR(SoundMeasure::StrongestPitch(wave.samples, wave.rate, 10, 2000), want, want * 0.02)
                << names[size_t(form.index)] << " at " << form.rpm << " rpm";
            EXPECT_LE(SoundMeasure::Step(wave.samples.back(), wave.samples.front()), SoundMeasure::MedianStep(wave.samples))
                << names[size_t(form.index)];
            ++checked;
        }
    }
    EXPECT_GE(checked, 4);
}

// Every loop the lists build (by their recipes) plays round: its seam no steeper than its own
// steepest step, and at a rising zero crossing.
TEST(SampleSounds, EveryLoopPlaysRound)
{
    int loops = 0;
    for (const auto& item : fs::recursive_directory_iterator(kFiles / "Sfx")) {
        const std::string path = item.path().string();
        if (path.size() < 8 || path.compare(path.size() - 8, 8, ".xwb.txt") != 0) continue;
        const std::map<std::string, std::string> listed = ListEntries(item.path());
        std::map<std::string, Wave> bank;
        for (const auto& [name, what] : listed) {
            SoundRecipe recipe;
            std::string error;
            if (what.rfind("synth ", 0) != 0 || !recipe.Parse(what.substr(6), &error) || !recipe.IsLoop()) continue;
            if (bank.empty()) bank = Bank(kStage / fs::relative(fs::path(path).replace_extension(""), kFiles));
            const std::vector<int16_t>& s = bank.at(name).samples;
            EXPECT_LE(SoundMeasure::Step(s.back(), s.front()), SoundMeasure::LargestStep(s)) << path << ": " << name;
            EXPECT_LE(s.back(), 0) << name;
            EXPECT_GT(s.front(), 0) << name;
            ++loops;
        }
    }
    EXPECT_GE(loops, 15);
}

TEST(SampleSounds, TheCodriverSpeaksEveryCalledWordBriefly)
{
    // The pace-note words the message configuration plays, by the wave the voice's library
    // lists at each index.
    const std::string config = Read(kFiles / "Sfx" / "Voice" / "Pacenote.xml");
    std::map<std::string, int> events;
    const std::regex event("<NoteEvent id=\"([^\"]+)\"><ResourceIndex>([0-9]+)</ResourceIndex>");
    for (auto it = std::sregex_iterator(config.begin(), config.end(), event); it != std::sregex_iterator(); ++it)
        events[(*it)[1].str()] = std::stoi((*it)[2].str());
    const fs::path male = fs::path("Sfx") / "Voice" / "UkEnglish" / "Male";
    const std::vector<std::string> names = AllMatches(Read(kFiles / male / "Pacenotes.xml"), "<szResourceName>([^<]+)</szResourceName>");
    const std::map<std::string, Wave> bank = Bank(kStage / male / "Pacenotes.xwb");
    int called = 0;
    for (const auto& item : fs::recursive_directory_iterator(kFiles / "Data" / "Tracks")) {
        if (item.path().filename().string().find("Pacenotes.xml") == std::string::npos) continue;
        for (const std::string& note : AllMatches(Read(item.path()), "<Note type=\"([^\"]+)\"")) {
            // The split time is the split-time message's, not a pace note's word.
            if (note == "TIME") continue;
            ASSERT_TRUE(events.count(note)) << item.path() << " calls " << note << ", which the co-driver never says";
            ASSERT_LT(size_t(events[note]), names.size()) << note;
            const auto wave = bank.find(names[size_t(events[note])]);
            ASSERT_NE(wave, bank.end()) << note;
            ++called;
        }
    }
    EXPECT_GE(called, 6);
    // Every word of every voice bank, pace notes and comments alike, is a word's length.
    int words = 0;
    for (const auto& item : fs::directory_iterator(kStage / male)) {
        if (item.path().extension() != ".xwb") continue;
        for (const auto& [name, wave] : Bank(item.path())) {
            const double seconds = double(wave.samples.size()) / wave.rate;
            EXPECT_GE(seconds, 0.15) << item.path() << ": " << name;
            EXPECT_LE(seconds, 1.5) << item.path() << ": " << name;
            EXPECT_GT(SoundMeasure::Rms(wave.samples), 0.02) << item.path() << ": " << name;
            ++words;
        }
    }
    EXPECT_GE(words, 20);
}

} // namespace

// The menus' album: its banked theme and its loose song are each a tune, not a tone: at least
// 8 s long, sounding in every quarter second but the fade of the last note, and in their
// half seconds the strongest pitch from 300 to 1,000 Hz (the tune's notes) takes five
// notes or more.
TEST(SampleSounds, TheMenuMusicIsATuneNeverSilent)
{
    std::vector<std::pair<std::string, Wave>> songs;
    const std::map<std::string, Wave> bank = Bank(kStage / "Music" / "Menu.xwb");
    ASSERT_TRUE(bank.count("MenuTheme"));
    songs.emplace_back("MenuTheme", bank.at("MenuTheme"));
    // The loose song: a plain WAV file, 16-bit mono, its samples in the "data" chunk.
    const std::string file = Read(kStage / "Music" / "MenuLoose.wav");
    ASSERT_GT(file.size(), 44u);
    Wave loose;
    loose.channels = uint16_t(uint8_t(file[22]) | uint8_t(file[23]) << 8);
    loose.rate = uint32_t(uint8_t(file[24]) | uint8_t(file[25]) << 8 | uint8_t(file[26]) << 16);
    const size_t data = file.find("data");
    ASSERT_NE(data, std::string::npos);
    for (size_t i = data + 8; i + 1 < file.size(); i += 2)
        loose.samples.push_back(int16_t(uint16_t(uint8_t(file[i]) | uint8_t(file[i + 1]) << 8)));
    songs.emplace_back("MenuLoose.wav", loose);
    for (const auto& [name, wave] : songs) {
        SCOPED_TRACE(name);
        ASSERT_EQ(wave.channels, 1);
        ASSERT_GT(wave.rate, 0u);
        const double seconds = double(wave.samples.size()) / wave.rate;
        EXPECT_GE(seconds, 8.0);
        const size_t quarter = wave.rate / 4, half = wave.rate / 2;
        for (size_t from = 0; from + quarter + wave.rate / 2 <= wave.samples.size(); from += quarter) {
            const std::vector<int16_t> part(wave.samples.begin() + long(from), wave.samples.begin() + long(from + quarter));
            EXPECT_GT(SoundMeasure::Rms(part), 0.01) << "silent at " << double(from) / wave.rate << " s";
        }
        std::vector<long> notes;
        for (size_t from = 0; from + half <= wave.samples.size(); from += half) {
            const std::vector<int16_t> part(wave.samples.begin() + long(from), wave.samples.begin() + long(from + half));
            const long pitch = std::lround(SoundMeasure::StrongestPitch(part, wave.rate, 300.0, 1000.0) / 10.0);
            if (std::find(notes.begin(), notes.end(), pitch) == notes.end()) notes.push_back(pitch);
        }
        EXPECT_GE(notes.size(), 5u) << "the strongest pitches (in 10 Hz) are few";
    }
}
