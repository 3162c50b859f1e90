// soundtool: builds the sound data of an installation from text. "bank LIST OUT.xwb" makes a
// wave bank from a list whose lines name an entry and its WAV file, a tone, a synthesised
// sound or spoken words:
//     Beep = tone 880 Hz 0.25 s 22050 Hz mono
//     Song = Song.wav                       (relative to the list's folder; 16-bit PCM)
//     Idle = synth loop 2 s 22050 Hz : engine 800 + noise gain 0.1 lowpass 500
//     Go = say go                           (see SoundRecipe.h for "synth")
// A spoken entry takes NAME.wav from the folder --speech=FOLDER names, where the build has
// the words spoken (by espeak-ng): its silence before and after is cut, its ends fade over
// 5 ms and its peak is brought to 70 % of full scale.
// Entry names are unique ignoring letter case. "dump BANK.xwb" prints a bank's table;
// "dump BANK.xwb FOLDER" writes each entry's samples as FOLDER/NNN.wav (its place in the
// bank, from 001) and prints a list "bank" takes back to the same bytes, its lines naming
// those files as FOLDER was given (so the list is to lie where FOLDER is taken from);
// "wav TONE OUT.wav" writes the tone or synthesised sound a file describes (one line, as after
// "=" above). Blank lines and lines starting with "#" are skipped.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "libs/genericlib/ByteReader.h"
#include "platform/engine/WaveBankFile.h"
#include "platform/engine/WaveFile.h"
#include "tools/ToolMain.h"
#include "tools/soundtool/SoundRecipe.h"

namespace {

const ToolMain::Tool kTool = {"soundtool",
                              "usage: soundtool bank LIST OUT.xwb [--speech=FOLDER]\n"
                              "       soundtool dump BANK.xwb [WAV_FOLDER]\n"
                              "       soundtool wav TONE OUT.wav\n"};

// Sine tones at half of full scale: loud enough to hear, far from clipping.
constexpr double kToneAmplitude = 16383.0;
constexpr double kPi = 3.14159265358979323846;
// Ten minutes of audio at most: a larger tone is a typing error in a list.
constexpr double kMaxToneSeconds = 600.0;

struct Sound {
    uint32_t rate = 0;
    uint16_t channels = 1;
    std::vector<int16_t> samples;
};

std::string Trim(const std::string& s)
{
    const size_t a = s.find_first_not_of(" \t\r\n");
    if (a == std::string::npos) return "";
    return s.substr(a, s.find_last_not_of(" \t\r\n") - a + 1);
}

// "tone F Hz D s R Hz mono|stereo"
bool ParseTone(const std::string& text, Sound& out, std::string& error)
{
    std::istringstream in(text);
    std::string tone, hz1, sec, hz2, layout;
    double frequency = 0, seconds = 0, rate = 0;
    if (!(in >> tone >> frequency >> hz1 >> seconds >> sec >> rate >> hz2 >> layout) || tone != "tone" || hz1 != "Hz" ||
        sec != "s" || hz2 != "Hz" || (layout != "mono" && layout != "stereo")) {
        error = "expected \"tone F Hz D s R Hz mono|stereo\": " + text;
        return false;
    }
    std::string rest;
    if (in >> rest) {
        error = "unexpected text after the tone: " + rest;
        return false;
    }
    if (!(rate >= 1 && rate <= ZUN::WaveFile::kMaxSampleRate) || !(seconds > 0 && seconds <= kMaxToneSeconds) ||
        !(frequency >= 0 && frequency <= rate / 2)) {
        error = "tone out of range (rate 1-384000 Hz, length up to 600 s, pitch up to half the rate): " + text;
        return false;
    }
    out.rate = uint32_t(rate);
    out.channels = layout == "mono" ? 1 : 2;
    const size_t frames = size_t(seconds * rate);
    out.samples.resize(frames * out.channels);
    for (size_t i = 0; i < frames; ++i) {
        const int16_t v = int16_t(std::lround(kToneAmplitude * std::sin(2.0 * kPi * frequency * double(i) / rate)));
        for (uint16_t c = 0; c < out.channels; ++c) out.samples[i * out.channels + c] = v;
    }
    return true;
}

// "synth ..." (see SoundRecipe.h): mono at the recipe's rate.
bool Synthesise(const std::string& text, Sound& out, std::string& error)
{
    SoundRecipe recipe;
    if (!recipe.Parse(text.substr(5), &error)) return false;
    out.rate = recipe.GetRate();
    out.channels = 1;
    out.samples = recipe.Synthesise();
    return true;
}

bool ReadWav(const std::string& path, Sound& out, std::string& error)
{
    std::vector<uint8_t> bytes;
    if (!ToolMain::ReadFile(path.c_str(), bytes)) {
        error = "cannot read " + path;
        return false;
    }
    ZUN::ByteReader reader(bytes.data(), bytes.size());
    ZUN::WaveFile::Header header;
    if (!ZUN::WaveFile::ReadHeader(reader, bytes.size(), header, error)) {
        error += " (" + path + ")";
        return false;
    }
    if (header.bitsPerSample != 16) {
        error = path + ": banks hold 16-bit samples only";
        return false;
    }
    out.rate = header.sampleRate;
    out.channels = header.channels;
    const size_t count = size_t(header.frameCount) * header.channels;
    out.samples.resize(count);
    for (size_t i = 0; i < count; ++i)
        out.samples[i] = int16_t(ZUN::LoadLittleEndian<uint16_t>(bytes.data() + header.dataOffset + 2 * i));
    return true;
}

// Spoken words as the speech program wrote them: mono, cut to the voice (from the first to
// the last sample above 2 % of the peak, 10 ms kept on each side), faded and levelled.
bool ReadSpeech(const std::string& path, Sound& out, std::string& error)
{
    if (!ReadWav(path, out, error)) return false;
    if (out.channels != 1) {
        error = path + ": spoken words are mono";
        return false;
    }
    int peak = 0;
    for (const int16_t s : out.samples) peak = std::max(peak, std::abs(int(s)));
    if (peak == 0) {
        error = path + ": the spoken words are silent";
        return false;
    }
    size_t first = out.samples.size(), last = 0;
    for (size_t i = 0; i < out.samples.size(); ++i)
        if (std::abs(int(out.samples[i])) * 50 > peak) {
            first = std::min(first, i);
            last = i;
        }
    const size_t margin = out.rate / 100;
    first = first > margin ? first - margin : 0;
    last = std::min(out.samples.size() - 1, last + margin);
    std::vector<int16_t> cut(out.samples.begin() + long(first), out.samples.begin() + long(last) + 1);
    const size_t edge = std::min(cut.size() / 2, size_t(std::lround(SoundRecipe::kFadeSeconds * out.rate)));
    const double scale = 0.7 * 32767.0 / peak;
    for (size_t i = 0; i < cut.size(); ++i) {
        double g = scale;
        if (i < edge) g *= double(i) / double(edge);
        if (cut.size() - 1 - i < edge) g *= double(cut.size() - 1 - i) / double(edge);
        cut[i] = int16_t(std::lround(cut[i] * g));
    }
    out.samples = std::move(cut);
    return true;
}

bool StartsWithWord(const std::string& text, const char* word)
{
    const size_t n = std::strlen(word);
    return text.compare(0, n, word) == 0 && (text.size() == n || text[n] == ' ' || text[n] == '\t');
}

int BuildBank(const char* listPath, const char* outPath, const std::string& speechFolder)
{
    std::string text;
    if (!ToolMain::ReadFile(listPath, text)) return kTool.Fail("cannot read %s", listPath);
    const std::filesystem::path folder = std::filesystem::path(listPath).parent_path();
    std::vector<ZUN::WaveBankFile::SourceEntry> entries;
    // The game finds an entry by its name ignoring letter case: two entries the same but for
    // case would leave the second unreachable. Each name (lower case) with its line.
    std::map<std::string, int> names;
    std::istringstream lines(text);
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number) {
        line = Trim(line);
        if (line.empty() || line[0] == '#') continue;
        const size_t eq = line.find('=');
        if (eq == std::string::npos) return kTool.Fail("%s:%d: expected \"NAME = FILE\" or \"NAME = tone ...\"", listPath, number);
        ZUN::WaveBankFile::SourceEntry entry;
        entry.name = Trim(line.substr(0, eq));
        std::string key = entry.name;
        for (char& c : key)
            if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
        if (const auto [at, added] = names.emplace(key, number); !added)
            return kTool.Fail("%s:%d: a second entry named \"%s\" (the first is on line %d)", listPath, number,
                              entry.name.c_str(), at->second);
        const std::string what = Trim(line.substr(eq + 1));
        Sound sound;
        std::string error;
        bool ok = false;
        if (StartsWithWord(what, "tone"))
            ok = ParseTone(what, sound, error);
        else if (StartsWithWord(what, "synth"))
            ok = Synthesise(what, sound, error);
        else if (StartsWithWord(what, "say")) {
            if (speechFolder.empty())
                error = "\"" + entry.name + "\" is spoken: its words are read from the folder --speech=FOLDER names";
            else
                ok = ReadSpeech((std::filesystem::path(speechFolder) / (entry.name + ".wav")).string(), sound, error);
        } else
            ok = ReadWav((folder / what).string(), sound, error);
        if (!ok) return kTool.Fail("%s:%d: %s", listPath, number, error.c_str());
        entry.sampleRate = sound.rate;
        entry.channels = sound.channels;
        entry.samples = std::move(sound.samples);
        entries.push_back(std::move(entry));
    }
    std::vector<uint8_t> bytes;
    std::string error;
    if (!ZUN::WaveBankFile::Write(entries, bytes, error)) return kTool.Fail("%s: %s", listPath, error.c_str());
    if (!ToolMain::WriteFile(outPath, bytes.data(), bytes.size())) return kTool.Fail("cannot write %s", outPath);
    return 0;
}

int Dump(const char* path)
{
    std::vector<uint8_t> bytes;
    if (!ToolMain::ReadFile(path, bytes)) return kTool.Fail("cannot read %s", path);
    std::vector<ZUN::WaveBankFile::Entry> entries;
    std::string error;
    if (!ZUN::WaveBankFile::Read(bytes.data(), bytes.size(), entries, error)) return kTool.Fail("%s: %s", path, error.c_str());
    std::printf("wave bank %s: %zu entries\n", path, entries.size());
    for (size_t i = 0; i < entries.size(); ++i) {
        const ZUN::WaveBankFile::Entry& e = entries[i];
        std::printf("%zu %s %u Hz %s %u frames (%.3f s)\n", i + 1, e.name.c_str(), e.sampleRate,
                    e.channels == 1 ? "mono" : e.channels == 2 ? "stereo" : "multi-channel", e.frameCount,
                    double(e.frameCount) / double(e.sampleRate));
    }
    return 0;
}

int DumpAsList(const char* path, const char* wavFolder)
{
    std::vector<uint8_t> bytes;
    if (!ToolMain::ReadFile(path, bytes)) return kTool.Fail("cannot read %s", path);
    std::vector<ZUN::WaveBankFile::Entry> entries;
    std::string error;
    if (!ZUN::WaveBankFile::Read(bytes.data(), bytes.size(), entries, error)) return kTool.Fail("%s: %s", path, error.c_str());
    // The list is made whole and printed only when it builds this very bank.
    std::vector<ZUN::WaveBankFile::SourceEntry> again;
    std::string list = "# " + std::to_string(entries.size()) + " entries\n";
    std::error_code ec;
    std::filesystem::create_directories(wavFolder, ec);
    for (size_t i = 0; i < entries.size(); ++i) {
        const ZUN::WaveBankFile::Entry& e = entries[i];
        ZUN::WaveBankFile::SourceEntry source;
        source.name = e.name;
        source.sampleRate = e.sampleRate;
        source.channels = e.channels;
        source.samples.resize(size_t(e.frameCount) * e.channels);
        for (size_t k = 0; k < source.samples.size(); ++k)
            source.samples[k] = int16_t(ZUN::LoadLittleEndian<uint16_t>(bytes.data() + e.dataOffset + 2 * k));
        char file[16];
        std::snprintf(file, sizeof file, "%03zu.wav", i + 1);
        const std::string wav = (std::filesystem::path(wavFolder) / file).string();
        const std::vector<uint8_t> image = ZUN::WaveFile::Write(source.sampleRate, source.channels, source.samples);
        if (!ToolMain::WriteFile(wav.c_str(), image.data(), image.size())) return kTool.Fail("cannot write %s", wav.c_str());
        // A name the list cannot say as it is (blanks at its ends, an "=", a leading "#")
        // leaves the bank without such a list.
        if (e.name.empty() || e.name != Trim(e.name) || e.name.find('=') != std::string::npos || e.name[0] == '#')
            return kTool.Fail("%s: the entry name \"%s\" cannot stand in a list", path, e.name.c_str());
        list += e.name + " = " + wav + "\n";
        again.push_back(std::move(source));
    }
    std::vector<uint8_t> rebuilt;
    if (!ZUN::WaveBankFile::Write(again, rebuilt, error)) return kTool.Fail("%s: %s", path, error.c_str());
    if (rebuilt != bytes)
        return kTool.Fail("%s: laid out otherwise than this tool builds a bank; its list would not build the same bytes",
                          path);
    std::fwrite(list.data(), 1, list.size(), stdout);
    return 0;
}

int BuildWav(const char* tonePath, const char* outPath)
{
    std::string text;
    if (!ToolMain::ReadFile(tonePath, text)) return kTool.Fail("cannot read %s", tonePath);
    std::istringstream lines(text);
    std::string line, tone;
    while (std::getline(lines, line)) {
        line = Trim(line);
        if (line.empty() || line[0] == '#') continue;
        if (!tone.empty()) return kTool.Fail("%s: one tone per file", tonePath);
        tone = line;
    }
    Sound sound;
    std::string error;
    if (!(StartsWithWord(tone, "synth") ? Synthesise(tone, sound, error) : ParseTone(tone, sound, error)))
        return kTool.Fail("%s: %s", tonePath, error.c_str());
    const std::vector<uint8_t> bytes = ZUN::WaveFile::Write(sound.rate, sound.channels, sound.samples);
    if (!ToolMain::WriteFile(outPath, bytes.data(), bytes.size())) return kTool.Fail("cannot write %s", outPath);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 4 && std::strcmp(argv[1], "bank") == 0) return BuildBank(argv[2], argv[3], "");
    if (argc == 5 && std::strcmp(argv[1], "bank") == 0 && std::strncmp(argv[4], "--speech=", 9) == 0)
        return BuildBank(argv[2], argv[3], argv[4] + 9);
    if (argc == 3 && std::strcmp(argv[1], "dump") == 0) return Dump(argv[2]);
    if (argc == 4 && std::strcmp(argv[1], "dump") == 0) return DumpAsList(argv[2], argv[3]);
    if (argc == 4 && std::strcmp(argv[1], "wav") == 0) return BuildWav(argv[2], argv[3]);
    return kTool.Usage();
}
