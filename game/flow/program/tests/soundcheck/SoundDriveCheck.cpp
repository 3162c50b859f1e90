// Qel2's own drive heard through OpenAL: a single stage raced at full throttle on the
// sample installation whose car engine loops are pure tones of this test's own (a copy of
// the sample's archive with the engine bank built again from the recipes below). The run
// mixes its sound on the loopback device into a capture and lists each frame's voices in a
// trace; in every 100 ms of the capture where one engine loop leads the others by 6 dB in
// the trace, the strongest pitch from 40 to 1,000 Hz is that loop's tone times the
// frequency ratios and Doppler factors the trace gives it; through first gear that pitch
// rises with the engine. The archive's other sounds are made quiet tones above the band.
// Then the sample as it ships, raced at full throttle: each of the co-driver's calls is heard
// over the engine and the surroundings, its speech band 6 dB above the moment before it; and
// the start lights' beeps, heard through the count-down, are not heard again over the
// "Stage finished" page, where the finish replay plays the race from its count-down; nor
// are the engines, heard up to the finish. Full throttle steers no bend: each run races the
// single stage on the test stage's straight (Qel2's stand-in stage), whose notes the words
// below are.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The loops of the test's engine bank: each a pure tone at the engine speed the car's engine
// script plays it at its own pitch (ratio 1) over 7.5, so that idle's lies well inside the
// band the check reads and the highest engine speed's below its top. The whine is kept far
// above the band and quiet.
struct Loop {
    const char* name;
    double rpm;
    double tone;
};
const Loop kLoops[] = {{"Idle", 800, 800 / 7.5}, {"Low", 1800, 240.0}, {"Mid", 2800, 2800 / 7.5}, {"High", 4800, 640.0}};
const char* const kEngineBank =
    "# Pure tones for the drive check: each loop's engine speed over 7.5.\n"
    "Idle = synth loop 2 s 22050 Hz : sine 106.6667\n"
    "Low = synth loop 2 s 22050 Hz : sine 240\n"
    "Mid = synth loop 1.5 s 22050 Hz : sine 373.3333\n"
    "High = synth loop 1.5 s 22050 Hz : sine 640\n"
    "Whine = synth loop 1 s 22050 Hz level 0.01 : sine 5000\n";
// The music may play through the race (the menus' album's tunes lie in the band): its banks
// become quiet tones far above the band, under their own names.
const char* const kMusicBanks[][2] = {
    {"Menu.xwb", "MenuTheme = synth loop 2 s 11025 Hz level 0.01 : sine 3000\n"},
    {"Game.xwb", "Race = synth loop 2 s 11025 Hz level 0.01 : sine 3000\n"},
};

constexpr int kRate = 48000;      // the loopback device's
// How long after the finish's call the end-race page is up at the latest.
constexpr int kEndPageWithinMs = 6000;
constexpr int kWindowMs = 100;    // the analysis window
constexpr double kLowHz = 40.0, kHighHz = 1000.0;
constexpr size_t kPadded = 65536; // the zero-padded transform's length

struct Voice {
    std::string name;
    double volume = 0.0, ratio = 0.0;
    bool isVirtual = false;
    // The pitch factor the voice's motion and the listener's add.
    double doppler = 1.0;
};
struct Frame {
    int clockMs = 0;
    std::vector<Voice> voices;
};

int Shell(const std::string& command) { return std::system(command.c_str()); }

// The capture's samples, mono (left and right averaged); empty when it is not 16-bit
// stereo PCM at the loopback's rate.
std::vector<float> ReadCapture(const std::filesystem::path& file, std::string& why)
{
    std::ifstream in(file, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto u32 = [&](size_t at) {
        return uint32_t(uint8_t(bytes[at])) | uint32_t(uint8_t(bytes[at + 1])) << 8 |
               uint32_t(uint8_t(bytes[at + 2])) << 16 | uint32_t(uint8_t(bytes[at + 3])) << 24;
    };
    auto u16 = [&](size_t at) { return uint16_t(uint8_t(bytes[at]) | uint8_t(bytes[at + 1]) << 8); };
    std::vector<float> mono;
    if (bytes.size() < 44 || std::string(bytes.data(), 4) != "RIFF" || std::string(bytes.data() + 8, 4) != "WAVE") {
        why = "not a WAV file";
        return mono;
    }
    size_t at = 12, data = 0, size = 0;
    bool format = false;
    while (at + 8 <= bytes.size()) {
        const std::string id(bytes.data() + at, 4);
        const size_t length = u32(at + 4);
        if (id == "fmt ")
            format = u16(at + 8) == 1 && u16(at + 10) == 2 && u32(at + 12) == uint32_t(kRate) && u16(at + 22) == 16;
        if (id == "data") {
            data = at + 8;
            size = std::min(length, bytes.size() - data);
            break;
        }
        at += 8 + length + (length & 1);
    }
    if (!format || !data) {
        why = "not 16-bit stereo PCM at 48 kHz";
        return mono;
    }
    mono.resize(size / 4);
    for (size_t i = 0; i < mono.size(); ++i) {
        const auto left = int16_t(u16(data + 4 * i)), right = int16_t(u16(data + 4 * i + 2));
        mono[i] = (float(left) + float(right)) / 65536.0f;
    }
    return mono;
}

// "frame,clock_ms,name,volume,ratio,rate,virtual,doppler", one voice a line, in frame order.
std::vector<Frame> ReadTrace(const std::filesystem::path& file)
{
    std::ifstream in(file);
    std::string line;
    std::getline(in, line);
    std::vector<Frame> frames;
    long lastFrame = -1;
    while (std::getline(in, line)) {
        std::stringstream fields(line);
        std::string frame, clock, name, volume, ratio, rate, isVirtual, doppler;
        if (!std::getline(fields, frame, ',') || !std::getline(fields, clock, ',') || !std::getline(fields, name, ',') ||
            !std::getline(fields, volume, ',') || !std::getline(fields, ratio, ',') || !std::getline(fields, rate, ',') ||
            !std::getline(fields, isVirtual, ',') || !std::getline(fields, doppler, ','))
            continue;
        const long number = std::atol(frame.c_str());
        if (number != lastFrame) {
            frames.push_back({std::atoi(clock.c_str()), {}});
            lastFrame = number;
        }
        frames.back().voices.push_back(
            {name, std::atof(volume.c_str()), std::atof(ratio.c_str()), isVirtual == "1", std::atof(doppler.c_str())});
    }
    return frames;
}

// The transform's factors e^(-2 pi i k / N), k < N / 2, for the padded length, made once.
const std::vector<double>& Factors(bool sine)
{
    static const auto make = [](bool sines) {
        std::vector<double> f(kPadded / 2);
        for (size_t k = 0; k < f.size(); ++k) {
            const double angle = -2.0 * M_PI * double(k) / double(kPadded);
            f[k] = sines ? std::sin(angle) : std::cos(angle);
        }
        return f;
    };
    static const std::vector<double> cosines = make(false), sines = make(true);
    return sine ? sines : cosines;
}

// The discrete Fourier transform of kPadded values in place (radix 2), on plain arrays and
// with the factors looked up: the check transforms hundreds of windows, and sanitizer builds
// run it unoptimised.
void Transform(double* re, double* im)
{
    const size_t n = kPadded;
    for (size_t i = 1, j = 0; i < n; ++i) {
        size_t bit = n >> 1;
        for (; j & bit; bit >>= 1) j ^= bit;
        j ^= bit;
        if (i < j) {
            std::swap(re[i], re[j]);
            std::swap(im[i], im[j]);
        }
    }
    const double* cosines = Factors(false).data();
    const double* sines = Factors(true).data();
    for (size_t length = 2; length <= n; length <<= 1) {
        const size_t half = length / 2, stride = n / length;
        for (size_t i = 0; i < n; i += length) {
            double* ur = re + i;
            double* ui = im + i;
            double* vr = ur + half;
            double* vi = ui + half;
            for (size_t k = 0, t = 0; k < half; ++k, t += stride) {
                const double wr = cosines[t], wi = sines[t];
                const double xr = vr[k] * wr - vi[k] * wi, xi = vr[k] * wi + vi[k] * wr;
                vr[k] = ur[k] - xr;
                vi[k] = ui[k] - xi;
                ur[k] += xr;
                ui[k] += xi;
            }
        }
    }
}

// The strongest pitch from 40 to 1,000 Hz of the samples (Hann window, zero-padded), with
// the peak bin refined between its neighbours.
double StrongestPitch(const float* samples, size_t count)
{
    std::vector<double> re(kPadded), im(kPadded);
    for (size_t i = 0; i < count && i < kPadded; ++i)
        re[i] = samples[i] * (0.5 - 0.5 * std::cos(2.0 * M_PI * double(i) / double(count - 1)));
    Transform(re.data(), im.data());
    const auto power = [&](size_t k) { return re[k] * re[k] + im[k] * im[k]; };
    const double binHz = double(kRate) / double(kPadded);
    size_t best = 0;
    double bestPower = -1.0;
    for (size_t k = size_t(std::ceil(kLowHz / binHz)); k <= size_t(kHighHz / binHz); ++k)
        if (power(k) > bestPower) {
            bestPower = power(k);
            best = k;
        }
    const double l = std::sqrt(power(best - 1)), c = std::sqrt(power(best)), r = std::sqrt(power(best + 1));
    const double shift = (l - 2 * c + r) != 0.0 ? 0.5 * (l - r) / (l - 2 * c + r) : 0.0;
    return (double(best) + shift) * binHz;
}

double Rank(const std::vector<double>& values, size_t i)
{
    double below = 0, equal = 0;
    for (double v : values) {
        below += v < values[i];
        equal += v == values[i];
    }
    return below + (equal + 1) / 2.0;
}

double RankCorrelation(const std::vector<double>& x, const std::vector<double>& y)
{
    const size_t n = x.size();
    if (n < 3) return 0.0;
    double sum = 0;
    for (size_t i = 0; i < n; ++i) sum += std::pow(Rank(x, i) - Rank(y, i), 2);
    return 1.0 - 6.0 * sum / (double(n) * (double(n) * n - 1));
}

class SoundDrive : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::random_device random;
        m_folder = std::filesystem::temp_directory_path() / ("qel2drive" + std::to_string(random()));
        std::filesystem::create_directories(m_folder);
    }
    void TearDown() override
    {
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
    }
    std::filesystem::path m_folder;
};

} // namespace

TEST_F(SoundDrive, TheCapturedEngineFollowsItsLoopsTonesAndRisesThroughFirstGear)
{
    // The test installation: the sample's archive with the engine bank of pure tones.
    const std::filesystem::path files = m_folder / "files", installation = m_folder / "installation";
    ASSERT_EQ(0, Shell(std::string(MIXTOOL " extract " QEL2_SAMPLE "/data.mix ") + files.string() + " >/dev/null"));
    ASSERT_TRUE(std::filesystem::exists(files / "Sfx" / "Engine" / "Engine.xwb"));
    std::ofstream(m_folder / "Engine.xwb.txt") << kEngineBank;
    ASSERT_EQ(0, Shell(std::string(SOUNDTOOL " bank ") + (m_folder / "Engine.xwb.txt").string() + " " +
                     (files / "Sfx" / "Engine" / "Engine.xwb").string()));
    for (const auto& bank : kMusicBanks) {
        const std::filesystem::path list = m_folder / (std::string(bank[0]) + ".txt");
        std::ofstream(list) << bank[1];
        ASSERT_EQ(0, Shell(std::string(SOUNDTOOL " bank ") + list.string() + " " + (files / "Music" / bank[0]).string()));
    }
    // Every other sound of the race (the wheels, the car's kit, collisions, the surroundings,
    // the co-driver) becomes a quiet tone far above the band, of its entry's rate and length:
    // the sample's are noises, thumps and words with much of their energy from 40 to 1,000 Hz,
    // and a crash's thump or a shift's clack would be the capture's strongest pitch while it
    // lasts. They still play, ranked and placed as before.
    for (const auto& item : std::filesystem::recursive_directory_iterator(files / "Sfx")) {
        const std::filesystem::path bank = item.path();
        if (bank.extension() != ".xwb" || bank.filename() == "Engine.xwb") continue;
        const std::filesystem::path table = m_folder / "table.txt";
        ASSERT_EQ(0, Shell(std::string(SOUNDTOOL " dump ") + bank.string() + " >" + table.string()));
        std::ifstream in(table);
        std::string line;
        std::getline(in, line);
        std::ostringstream list;
        while (std::getline(in, line)) {
            std::istringstream fields(line);
            std::string index, name, hz, channels, framesWord;
            uint32_t rate = 0, count = 0;
            fields >> index >> name >> rate >> hz >> channels >> count >> framesWord;
            ASSERT_TRUE(fields && rate > 0) << bank << ": " << line;
            list << name << " = synth once " << std::max(0.01, double(count) / double(rate)) << " s " << rate
                 << " Hz level 0.01 : sine 3000\n";
        }
        const std::filesystem::path recipe = m_folder / (bank.filename().string() + ".txt");
        std::ofstream(recipe) << list.str();
        ASSERT_EQ(0, Shell(std::string(SOUNDTOOL " bank ") + recipe.string() + " " + bank.string()));
    }
    // The loose menu track too: silence of its length.
    {
        const std::filesystem::path loose = files / "Music" / "MenuLoose.wav";
        ASSERT_TRUE(std::filesystem::exists(loose));
        std::ifstream in(loose, std::ios::binary);
        std::vector<char> wave((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        ASSERT_GT(wave.size(), 44u);
        std::fill(wave.begin() + 44, wave.end(), 0);
        std::ofstream(loose, std::ios::binary).write(wave.data(), std::streamsize(wave.size()));
    }
    std::filesystem::create_directories(installation);
    ASSERT_EQ(0, Shell(std::string(MIXTOOL " create ") + (installation / "data.mix").string() + " " + files.string() +
                     " >/dev/null"));
    std::ofstream(installation / "mixfiles.lst") << "data.mix\n";

    // The menus to the single stage by the keyboard (its car set-up left as it is); after the count-down (about four seconds),
    // full throttle by the keyboard for twelve seconds.
    std::ofstream(m_folder / "drive.txt") << "wait Start\n0 pad 4:start\nwait maybe:FirstBootInit\n0 pad 4:ok\nwait Main\n0 pad 4:ok\n"
                                             "wait GameMode\n0 pad 4:ok\nwait Category\n0 pad 4:ok\n"
                                             "wait RallySel\n0 pad 4:ok\nwait StageSel\n0 pad 4:down\n"
                                             "6 pad 4:down\n12 pad 4:ok\nwait CarSetup\n6 confirm BTN_start\n"
                                             "wait Game\n110 key UP:down\n"
                                             "410 key UP:up\n420 end\n";
    const std::filesystem::path capture = m_folder / "drive.wav", trace = m_folder / "drive.csv";
    const std::string said = (m_folder / "said.txt").string();
    const int code = Shell("ALSOFT_DRIVERS=null ALSOFT_CONF=" + (m_folder / "none.conf").string() +
                         " QEL_APPDATA=" + (m_folder / "appdata").string() + " XDG_CONFIG_HOME=" +
                         (m_folder / "config").string() + " timeout -s KILL 600 " QEL2_PROGRAM " --installation=" +
                         installation.string() + " --frames=20000 --frame-time=0.04 --no-window --sound=openal"
                         " --sound-capture=" + capture.string() + " --sound-trace=" + trace.string() +
                         " --stage-stand-in=TestStage --input-script=" + (m_folder / "drive.txt").string() + " >" + said + " 2>&1");
    std::ifstream saidIn(said);
    const std::string output((std::istreambuf_iterator<char>(saidIn)), std::istreambuf_iterator<char>());
    ASSERT_EQ(0, code) << output;
    ASSERT_NE(output.find("audio device: openal loopback\n"), std::string::npos) << output;
    EXPECT_NE(output.find("Qel2 sound: openal loopback, 0 errors\n"), std::string::npos) << "AL reported errors:\n" << output;

    std::string why;
    const std::vector<float> samples = ReadCapture(capture, why);
    ASSERT_FALSE(samples.empty()) << why;
    const std::vector<Frame> frames = ReadTrace(trace);
    ASSERT_FALSE(frames.empty());

    // Windows of 100 ms from the first frame that plays an engine loop: each frame's block
    // ends at its clock (it mixed the 40 ms before it).
    std::map<std::string, const Loop*> loops;
    for (const Loop& l : kLoops) loops[l.name] = &l;
    size_t first = 0;
    while (first < frames.size() &&
           std::none_of(frames[first].voices.begin(), frames[first].voices.end(),
                        [&](const Voice& v) { return loops.count(v.name) != 0; }))
        ++first;
    ASSERT_LT(first, frames.size()) << "the trace lists no engine loop";
    // The loudest engine loop of a frame, when it leads every other loop by 6 dB.
    const auto leading = [&](const Frame& frame) -> const Voice* {
        const Voice* best = nullptr;
        double second = 0.0;
        for (const Voice& v : frame.voices) {
            if (!loops.count(v.name)) continue;
            if (!best || v.volume > best->volume) {
                if (best) second = std::max(second, best->volume);
                best = &v;
            } else {
                second = std::max(second, v.volume);
            }
        }
        return best && best->volume > 0.0 && best->volume >= 2.0 * second ? best : nullptr;
    };
    const int frameMs = frames.size() > first + 1 ? frames[first + 1].clockMs - frames[first].clockMs : 40;
    ASSERT_GT(frameMs, 0);
    int checked = 0, wrong = 0;
    std::string firstWrong; // the first few
    std::vector<double> gearRpm, gearPeak;
    bool throttle = false, firstGear = true;
    double mostRpm = 0.0;
    for (size_t f = first; f < frames.size();) {
        const int start = frames[f].clockMs - frameMs;
        // The frames whose blocks the window overlaps (a window starts at each frame's block).
        size_t end = f;
        while (end < frames.size() && frames[end].clockMs - frameMs < start + kWindowMs) ++end;
        // One loop leading in every frame the window hears, and the pitches it is given
        // there: its ratio times the pitch factor its motion and the listener's add (the car
        // and the ears move together, but a crash stops the car between two of the voice's
        // velocity updates, and its pitch drops by several per cent while the voice still
        // moves away from the ears).
        const Voice* lead = leading(frames[f]);
        const Loop* leader = lead ? loops[lead->name] : nullptr;
        double low = 1e9, high = 0.0, sum = 0.0;
        for (size_t g = f; leader && g < end; ++g) {
            const Voice* v = leading(frames[g]);
            if (!v || loops[v->name] != leader) {
                leader = nullptr;
            } else {
                sum += v->ratio;
                low = std::min(low, v->ratio * v->doppler);
                high = std::max(high, v->ratio * v->doppler);
            }
        }
        const size_t from = size_t(start) * kRate / 1000, count = size_t(kWindowMs) * kRate / 1000;
        if (leader && from + count <= samples.size()) {
            const double peak = StrongestPitch(samples.data() + from, count);
            const double rpm = leader->rpm * sum / double(end - f);
            ++checked;
            if (peak < 0.98 * leader->tone * low || peak > 1.02 * leader->tone * high) {
                ++wrong;
                if (wrong <= 8)
                    firstWrong += "\n  at " + std::to_string(start) + " ms " + leader->name + " × " + std::to_string(low) +
                                 " to " + std::to_string(high) + ": the capture's peak " + std::to_string(peak) + " Hz";
            }
            // First gear: from the throttle's lift of the engine over idle until the engine
            // falls back at the first shift.
            if (rpm > 1200.0) throttle = true;
            if (throttle && firstGear) {
                if (rpm < 0.9 * mostRpm) {
                    firstGear = false;
                } else {
                    mostRpm = std::max(mostRpm, rpm);
                    gearRpm.push_back(rpm);
                    gearPeak.push_back(peak);
                }
            }
        }
        ++f;
    }
    EXPECT_GE(checked, 50) << "too few windows with one engine loop leading";
    EXPECT_EQ(wrong, 0) << wrong << " of " << checked << " windows off their tone:" << firstWrong;
    // The engine's rise through first gear: its windows until it first comes within 3 % of
    // the gear's highest speed.
    size_t rise = 0;
    while (rise < gearRpm.size() && gearRpm[rise] < 0.97 * mostRpm) ++rise;
    gearRpm.resize(rise);
    gearPeak.resize(rise);
    ASSERT_GE(gearRpm.size(), 5u) << "first gear rose in too few windows";
    EXPECT_GE(RankCorrelation(gearRpm, gearPeak), 0.9);
}

namespace {

// A second-order filter (the audio cookbook's): a high or low pass at `hz` on 48 kHz.
struct Biquad {
    double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0, x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    Biquad(bool high, double hz)
    {
        const double w = 2.0 * M_PI * hz / kRate, alpha = std::sin(w) / (2.0 * 0.7071), c = std::cos(w);
        const double a0 = 1 + alpha;
        b1 = (high ? -(1 + c) : (1 - c)) / a0;
        b0 = b2 = (high ? (1 + c) : (1 - c)) / 2 / a0;
        a1 = -2 * c / a0;
        a2 = (1 - alpha) / a0;
    }
    double operator()(double x)
    {
        const double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        return y;
    }
};

} // namespace

TEST_F(SoundDrive, TheCodriversCallsAreHeardOverTheEngineAtFullThrottle)
{
    // The sample's own installation and sounds; full throttle from the start to the finish.
    std::ofstream(m_folder / "drive.txt") << "wait Start\n0 pad 4:start\nwait maybe:FirstBootInit\n0 pad 4:ok\nwait Main\n0 pad 4:ok\n"
                                             "wait GameMode\n0 pad 4:ok\nwait Category\n0 pad 4:ok\n"
                                             "wait RallySel\n0 pad 4:ok\nwait StageSel\n0 pad 4:down\n"
                                             "6 pad 4:down\n12 pad 4:ok\nwait CarSetup\n6 confirm BTN_start\n"
                                             "wait Game\n0 key UP:down\nwait EndRace\n0 key UP:up\n20 end\n";
    const std::filesystem::path capture = m_folder / "drive.wav", trace = m_folder / "drive.csv";
    const std::string said = (m_folder / "said.txt").string();
    const int code = Shell("ALSOFT_DRIVERS=null ALSOFT_CONF=" + (m_folder / "none.conf").string() +
                         " QEL_APPDATA=" + (m_folder / "appdata").string() + " XDG_CONFIG_HOME=" +
                         (m_folder / "config").string() + " timeout -s KILL 600 " QEL2_PROGRAM " --installation=" QEL2_SAMPLE
                         " --frames=20000 --frame-time=0.04 --no-window --sound=openal --report"
                         " --sound-capture=" + capture.string() + " --sound-trace=" + trace.string() +
                         " --stage-stand-in=TestStage --input-script=" + (m_folder / "drive.txt").string() + " >" + said + " 2>&1");
    std::ifstream saidIn(said);
    const std::string output((std::istreambuf_iterator<char>(saidIn)), std::istreambuf_iterator<char>());
    ASSERT_EQ(0, code) << output;
    std::string why;
    const std::vector<float> samples = ReadCapture(capture, why);
    ASSERT_FALSE(samples.empty()) << why;
    const std::vector<Frame> frames = ReadTrace(trace);
    ASSERT_GT(frames.size(), 2u);
    const int frameMs = frames[1].clockMs - frames[0].clockMs;
    ASSERT_GT(frameMs, 0);
    // The speech band, 300 to 3,400 Hz, of the whole capture.
    std::vector<double> band(samples.size());
    Biquad high1(true, 300), high2(true, 300), low1(false, 3400), low2(false, 3400);
    for (size_t i = 0; i < samples.size(); ++i) band[i] = low2(low1(high2(high1(samples[i]))));
    const auto level = [&](long fromMs, long toMs) {
        const size_t from = size_t(std::max(0L, fromMs)) * kRate / 1000, to = std::min(band.size(), size_t(toMs) * kRate / 1000);
        double sum = 0;
        for (size_t i = from; i < to; ++i) sum += band[i] * band[i];
        return to > from ? 10.0 * std::log10(sum / double(to - from) + 1e-20) : -200.0;
    };
    // The words the co-driver says on the sample's stage (its pace notes, the split time's
    // and the finish's remarks): where each first sounds in the trace, after none of them did
    // in the frame before.
    const std::vector<std::string> words = {"L4", "Long", "R3", "Caution", "Over", "Finish", "Leading", "Ouch"};
    const auto speaks = [&](const Frame& frame) {
        for (const Voice& v : frame.voices)
            if (!v.isVirtual && v.volume > 0.0 && std::find(words.begin(), words.end(), v.name) != words.end()) return v.name;
        return std::string();
    };
    int calls = 0;
    std::string heard;
    for (size_t f = 1; f < frames.size(); ++f) {
        const std::string word = speaks(frames[f]);
        if (word.empty() || !speaks(frames[f - 1]).empty()) continue;
        // The word's first 300 ms against the 300 ms before it (each frame's block ends at its
        // clock); a call's first word only, with no word in the moment before.
        const long start = frames[f].clockMs - frameMs;
        bool quietBefore = true;
        for (size_t g = f; g-- > 0 && frames[g].clockMs > start - 300;) quietBefore = quietBefore && speaks(frames[g]).empty();
        if (!quietBefore) continue;
        if (size_t(start + 300) * kRate / 1000 > band.size()) continue;
        const double over = level(start, start + 300) - level(start - 300, start);
        ++calls;
        heard += " " + word + " at " + std::to_string(start) + " ms +" + std::to_string(over) + " dB;";
        EXPECT_GE(over, 6.0) << word << " at " << start << " ms";
    }
    EXPECT_GE(calls, 2) << "too few calls heard:" << heard << "\n" << output;
    std::printf("the co-driver's calls over the moment before:%s\n", heard.c_str());
}

TEST_F(SoundDrive, TheStartLightsAndTheEnginesAreNotHeardOverTheStageFinishedPage)
{
    // The single stage at full throttle to its finish, then twelve seconds on the end-race
    // page (the finish replay behind it runs from the count-down on, past it).
    std::ofstream(m_folder / "drive.txt") << "wait Start\n0 pad 4:start\nwait maybe:FirstBootInit\n0 pad 4:ok\nwait Main\n0 pad 4:ok\n"
                                             "wait GameMode\n0 pad 4:ok\nwait Category\n0 pad 4:ok\n"
                                             "wait RallySel\n0 pad 4:ok\nwait StageSel\n0 pad 4:down\n"
                                             "6 pad 4:down\n12 pad 4:ok\nwait CarSetup\n6 confirm BTN_start\n"
                                             "wait Game\n0 key UP:down\nwait EndRace\n0 key UP:up\n300 end\n";
    const std::filesystem::path trace = m_folder / "drive.csv";
    const std::string said = (m_folder / "said.txt").string();
    const int code = Shell("ALSOFT_DRIVERS=null ALSOFT_CONF=" + (m_folder / "none.conf").string() +
                         " QEL_APPDATA=" + (m_folder / "appdata").string() + " XDG_CONFIG_HOME=" +
                         (m_folder / "config").string() + " timeout -s KILL 600 " QEL2_PROGRAM " --installation=" QEL2_SAMPLE
                         " --frames=20000 --frame-time=0.04 --no-window --sound=openal --report"
                         " --sound-capture=" + (m_folder / "drive.wav").string() + " --sound-trace=" + trace.string() +
                         " --stage-stand-in=TestStage --input-script=" + (m_folder / "drive.txt").string() + " >" + said + " 2>&1");
    std::ifstream saidIn(said);
    const std::string output((std::istreambuf_iterator<char>(saidIn)), std::istreambuf_iterator<char>());
    ASSERT_EQ(0, code) << output;
    const std::vector<Frame> frames = ReadTrace(trace);
    ASSERT_FALSE(frames.empty());
    // The clock of the first frame each voice plays in after `from`, -1 when none does.
    const auto firstAfter = [&](const std::string& name, int from) {
        for (const Frame& f : frames)
            if (f.clockMs > from)
                for (const Voice& v : f.voices)
                    if (v.name == name) return f.clockMs;
        return -1;
    };
    const std::string beep = "..\\Sfx\\MenuFlash\\UI_SemaphoreRed.wav";
    const int go = firstAfter("Go", 0);
    ASSERT_GT(go, 0) << "no start heard";
    const int firstBeep = firstAfter(beep, 0);
    EXPECT_GT(firstBeep, 0) << "the count-down's lamps beep";
    EXPECT_LT(firstBeep, go) << "the count-down's lamps beep";
    // The co-driver's last call ("Finish", at the line) and the end of the run 12 s later.
    const int finish = firstAfter("Finish", go);
    ASSERT_GT(finish, go) << "the finish was not called";
    EXPECT_GT(frames.back().clockMs, finish + 10000) << "the run ended early";
    const int again = firstAfter(beep, finish);
    EXPECT_EQ(-1, again) << "the start lights beep at " << again << " ms, after the finish at " << finish << " ms";
    // The engines are heard up to the finish and not over the page: neither the finish
    // replay's car nor the cars still on the stage (the page comes within a few seconds).
    const std::vector<std::string> engine = {"Idle", "Low", "Mid", "High", "Whine"};
    int lastEngine = -1;
    for (const Frame& f : frames)
        for (const Voice& v : f.voices)
            if (!v.isVirtual && v.volume > 0.0 && std::find(engine.begin(), engine.end(), v.name) != engine.end())
                lastEngine = f.clockMs;
    EXPECT_GE(lastEngine, finish - 1000) << "the engine is heard up to the finish";
    EXPECT_LT(lastEngine, finish + kEndPageWithinMs)
        << "an engine is heard at " << lastEngine << " ms over the page after the finish at " << finish << " ms";
    std::printf("the lamps beep from %d ms, the start at %d ms, the finish called at %d ms, the last engine heard at %d "
                "ms, the run ends at %d ms\n",
                firstBeep, go, finish, lastEngine, frames.back().clockMs);
}
