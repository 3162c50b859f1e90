// The OpenAL backend heard through its loopback device (no audio hardware): voices placed in
// space, 64 sources held by the loudest, one-shots ending with their frame, streamed music
// matching its file across buffer joins and a stall, bad values reaching AL as valid ones, a
// lost output coming back, a voice's motion heard as its Doppler factor and traced.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <numeric>
#include <thread>

#include "cmake/TestPitch.h"
#include "cmake/TestTempFolder.h"
#include "libs/genericlib/ByteReader.h"
#include "platform/audio/OpenAlSoundBackend.h"
#include "platform/engine/FilePaths.h"
#include "platform/engine/Sound.h"
#include "platform/engine/SoundManager.h"
#include "platform/engine/WaveBankFile.h"
#include "platform/engine/WaveFile.h"
#include "platform/engine/XSound3D.h"
#include "platform/engine/XWaveBank.h"

namespace fs = std::filesystem;
using namespace ZUN;

namespace {

constexpr uint32_t kRate = 48000;
constexpr uint32_t kFrameMs = 40;
constexpr size_t kFrameSamples = kRate * kFrameMs / 1000;
const double kPi = std::acos(-1.0);

std::vector<int16_t> Sine(double hz, double seconds, double amplitude = 16000.0)
{
    std::vector<int16_t> s(size_t(seconds * kRate));
    for (size_t i = 0; i < s.size(); ++i) s[i] = int16_t(std::lround(amplitude * std::sin(2.0 * kPi * hz * double(i) / kRate)));
    return s;
}

// A stereo signal without a period the buffers could hide a join in: two different noises.
std::vector<int16_t> Noise(double seconds)
{
    std::vector<int16_t> s(size_t(seconds * kRate) * 2);
    uint32_t state = 12345;
    for (int16_t& v : s) {
        state = state * 1664525u + 1013904223u;
        v = int16_t(int32_t(state >> 16) - 32768) / 4;
    }
    return s;
}

double Rms(const std::vector<int16_t>& stereo, size_t fromFrame, size_t frames, int channel)
{
    double sum = 0.0;
    for (size_t f = fromFrame; f < fromFrame + frames && f * 2 + 1 < stereo.size(); ++f) {
        const double v = stereo[f * 2 + size_t(channel)];
        sum += v * v;
    }
    return std::sqrt(sum / double(frames));
}

double Db(double a, double b) { return 20.0 * std::log10(a / b); }

// OpenAL reads its settings once, at its first call: the loopback device needs no output
// driver, and neither the machine's sound servers nor its settings take part in the tests.
// (The output test names its own driver, in a process of its own.)
const bool kHermeticOpenAl = [] {
    if (!std::getenv("QEL_WAVE_OUTPUT")) {
        setenv("ALSOFT_DRIVERS", "null", 1);
        setenv("ALSOFT_CONF", "/nonexistent/alsoft.conf", 1);
    }
    return true;
}();

} // namespace

class OpenAlBackend : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_root = fs::path(QelTest::TempFolder()) / ::testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::create_directories(m_root / "Sfx");
        ASSERT_TRUE(SetInstallRoot(m_root.c_str()));
        m_song = Noise(1.5);
        std::vector<WaveBankFile::SourceEntry> entries(7);
        entries[0] = {"Tone", kRate, 1, Sine(480.0, 1.0)};
        entries[1] = {"Beep", kRate, 1, Sine(1000.0, 0.25)};
        entries[2] = {"Long", kRate, 1, Sine(300.0, 5.0)};
        // An engine's two loops as pure tones of their firing pitch (rpm/30 Hz for a
        // four-cylinder four-stroke): recorded at 2400 and 4800 rpm, whole periods in 1 s.
        entries[3] = {"EngineLow", kRate, 1, Sine(80.0, 1.0)};
        entries[4] = {"EngineHigh", kRate, 1, Sine(160.0, 1.0)};
        // The tyres' roll: noise, quieter.
        std::vector<int16_t> roll = Noise(1.0);
        roll.resize(roll.size() / 2);
        entries[5] = {"Roll", kRate, 1, roll};
        // The song held in the bank too (music streamed from a bank entry).
        entries[6] = {"Song", kRate, 2, m_song};
        std::vector<uint8_t> bytes;
        std::string error;
        ASSERT_TRUE(WaveBankFile::Write(entries, bytes, error)) << error;
        Write("Sfx/Test.xwb", bytes);
        Write("Sfx/Song.wav", WaveFile::Write(kRate, 2, m_song));
        OpenAlSoundBackend::Options options;
        options.loopback = true;
        options.sampleRate = kRate;
        std::string reason;
        auto backend = OpenAlSoundBackend::Create(options, reason);
        ASSERT_TRUE(backend) << reason;
        m_backend = backend.get();
        m_device.SetBackend(std::move(backend));
        m_bank = new CXWaveBank;
        ObjectRef::AddRef(m_bank);
        ASSERT_TRUE(m_bank->Load("Sfx\\Test.xwb", false)) << m_bank->GetLoadError();
    }
    void TearDown() override
    {
        if (m_backend) EXPECT_EQ(m_backend->GetAlErrorCount(), 0u) << "AL reported an error";
        for (ISound* v : m_voices) ObjectRef::Release(v);
        m_voices.clear();
        if (m_bank) ObjectRef::Release(m_bank);
        m_device.SetBackend(nullptr);
        SetInstallRoot("");
    }
    void Write(const char* rel, const std::vector<uint8_t>& bytes)
    {
        std::ofstream out(m_root / rel, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    ISound* Voice(uint32_t classId, const char* entry)
    {
        ISound* v = CSoundManager::Create(classId);
        EXPECT_TRUE(v);
        m_voices.push_back(v);
        EXPECT_TRUE(v->BindIndex(m_bank->GetIndex(entry))) << v->GetLastError();
        return v;
    }
    CXSound3D* Voice3D(const char* entry, float x, float y, float z)
    {
        auto* v = static_cast<CXSound3D*>(Voice(CSoundManager::kClassSound3D, entry));
        v->SetPosition(x, y, z);
        return v;
    }
    void Frames(int n)
    {
        for (int i = 0; i < n; ++i) m_device.Advance(kFrameMs);
    }
    // The capture's frames from `from` on, `count` of them.
    std::vector<int16_t> Capture() const { return m_backend->GetCapture(); }

    fs::path m_root;
    std::vector<int16_t> m_song;
    CSoundManager m_device;
    OpenAlSoundBackend* m_backend = nullptr;
    CXWaveBank* m_bank = nullptr;
    std::vector<ISound*> m_voices;
};

TEST_F(OpenAlBackend, AVoiceToTheRightIsLouderRightAndFallsLinearlyWithDistance)
{
    // The listener at the origin looks along +z with y up: +x is its right.
    m_device.GetListener()->SetFront(0, 0, 1);
    m_device.GetListener()->SetTop(0, 1, 0);
    CXSound3D* tone = Voice3D("Tone", 10, 0, 0);
    tone->SetMinDistance(1);
    tone->SetMaxDistance(100);
    tone->SetLooping(true);
    tone->Play();
    Frames(10);
    std::vector<int16_t> c = Capture();
    const size_t from = 2 * kFrameSamples, span = 6 * kFrameSamples;
    EXPECT_GE(Db(Rms(c, from, span, 1), Rms(c, from, span, 0)), 6.0) << "right over left";

    // Ahead (engine +z) at the minimum distance, then half-way to the maximum.
    tone->SetMinDistance(2);
    tone->SetMaxDistance(42);
    tone->SetPosition(0, 0, 2);
    Frames(10);
    tone->SetPosition(0, 0, 22);
    Frames(10);
    c = Capture();
    const double nearL = Rms(c, 12 * kFrameSamples, span, 0), nearR = Rms(c, 12 * kFrameSamples, span, 1);
    const double farL = Rms(c, 22 * kFrameSamples, span, 0), farR = Rms(c, 22 * kFrameSamples, span, 1);
    EXPECT_NEAR(Db(nearL, nearR), 0.0, 0.5) << "straight ahead is centred";
    EXPECT_NEAR(Db(nearL + nearR, farL + farR), 6.0, 1.0);
}

TEST_F(OpenAlBackend, PastItsMaximumAVoiceHoldsNoSourceAndResumesAtItsVirtualPosition)
{
    CXSound3D* lng = Voice3D("Long", 0, 0, 5);
    lng->SetMinDistance(1);
    lng->SetMaxDistance(50);
    lng->Play();
    Frames(2);
    EXPECT_TRUE(m_backend->HasSource(lng));
    lng->SetPosition(0, 0, 80);
    Frames(10);
    EXPECT_EQ(lng->GetState(), ISound::kStatePlaying);
    EXPECT_FALSE(m_backend->HasSource(lng));
    EXPECT_NEAR(lng->GetPositionMs(), 12.0 * kFrameMs, 1.0) << "the virtual clock ran on";
    const size_t silentFrom = 4 * kFrameSamples;
    EXPECT_LT(Rms(Capture(), silentFrom, 6 * kFrameSamples, 0), 2.0);
    lng->SetPosition(0, 0, 5);
    Frames(1);
    EXPECT_TRUE(m_backend->HasSource(lng));
    EXPECT_NEAR(lng->GetPositionMs(), 13.0 * kFrameMs, 1.0) << "resumed where the virtual clock stood";
}

TEST_F(OpenAlBackend, ThreeHundredLoopsShareSixtyFourSourcesByGainTimesLevel)
{
    std::vector<ISound*> loops;
    for (int i = 0; i < 300; ++i) {
        ISound* v = Voice(CSoundManager::kClassSound2D, "Tone");
        // Mixed so that neither volume nor level alone gives the order.
        v->SetVolume(float((i * 37) % 300 + 1) / 300.0f);
        v->SetLevel(float((i * 91) % 300 + 1) / 300.0f);
        v->SetLooping(true);
        v->Play();
        loops.push_back(v);
    }
    Frames(2);
    EXPECT_EQ(m_backend->GetSourceLimit(), 64);
    EXPECT_EQ(m_backend->GetSourcesInUse(), 64);
    std::vector<ISound*> ranked = loops;
    std::stable_sort(ranked.begin(), ranked.end(), [](ISound* a, ISound* b) {
        return a->GetVolume() * a->GetLevel() > b->GetVolume() * b->GetLevel();
    });
    for (size_t i = 0; i < ranked.size(); ++i) {
        EXPECT_EQ(m_backend->HasSource(ranked[i]), i < 64) << "rank " << i;
        EXPECT_EQ(ranked[i]->GetState(), ISound::kStatePlaying);
    }
    // The quietest made the loudest: it takes a source at the next frame.
    ranked.back()->SetVolume(1.0f);
    ranked.back()->SetLevel(1.0f);
    Frames(1);
    EXPECT_TRUE(m_backend->HasSource(ranked.back()));
    EXPECT_FALSE(m_backend->HasSource(ranked[63]));
    EXPECT_EQ(m_backend->GetSourcesInUse(), 64);
}

TEST_F(OpenAlBackend, AOneShotStartsInItsFramesBlockAndStopsWithinAFrameOfItsEnd)
{
    ISound* beep = Voice(CSoundManager::kClassSound2D, "Beep");
    Frames(3);
    beep->Play();
    // 250 ms: 6 whole frames of 40 ms, ending in the seventh.
    Frames(6);
    EXPECT_EQ(beep->GetState(), ISound::kStatePlaying);
    Frames(1);
    EXPECT_EQ(beep->GetState(), ISound::kStateStopped);
    EXPECT_EQ(m_backend->GetSourcesInUse(), 0);
    const std::vector<int16_t> c = Capture();
    size_t first = c.size();
    for (size_t i = 0; i < c.size(); ++i)
        if (std::abs(c[i]) > 2) { // above the output's dither
            first = i / 2;
            break;
        }
    // The first sample of a 1 kHz sine is 0: it is heard from the next one or two.
    EXPECT_GE(first, 3 * kFrameSamples);
    EXPECT_LE(first, 3 * kFrameSamples + 2);
    size_t last = 0;
    for (size_t i = 0; i < c.size(); ++i)
        if (std::abs(c[i]) > 2) last = i / 2;
    EXPECT_NEAR(double(last), 3.0 * kFrameSamples + kRate / 4.0, 48.0);
}

TEST_F(OpenAlBackend, StreamedMusicMatchesItsFileAcrossBufferJoinsAndAStall)
{
    // The song from its WAV file and from its bank entry, one after the other.
    for (const bool fromBank : {false, true}) {
        const size_t before = Capture().size();
        ISound* song = CSoundManager::Create(CSoundManager::kClassStream);
        m_voices.push_back(song);
        if (fromBank)
            ASSERT_TRUE(song->BindIndex(m_bank->GetIndex("Song"))) << song->GetLastError();
        else
            ASSERT_EQ(song->OpenStream("Sfx\\Song.wav"), 1) << song->GetLastError();
        song->SetLooping(true);
        song->Play();
        Frames(30);
        m_device.Advance(1000); // the main thread stalled a second
        Frames(40);
        EXPECT_EQ(song->GetState(), ISound::kStatePlaying) << "from the bank: " << fromBank;
        const std::vector<int16_t> all = Capture();
        const std::vector<int16_t> c(all.begin() + std::ptrdiff_t(before), all.end());
        const size_t songFrames = m_song.size() / 2;
        ASSERT_GT(c.size() / 2, 2 * songFrames);
        for (int channel = 0; channel < 2; ++channel) {
            double sxy = 0, sxx = 0, syy = 0;
            for (size_t f = 0; f < c.size() / 2; ++f) {
                const double x = c[f * 2 + size_t(channel)], y = m_song[(f % songFrames) * 2 + size_t(channel)];
                sxy += x * y;
                sxx += x * x;
                syy += y * y;
            }
            EXPECT_GE(sxy / std::sqrt(sxx * syy), 0.99) << "channel " << channel << ", from the bank: " << fromBank;
        }
        EXPECT_NEAR(song->GetPositionMs(), std::fmod(30.0 * kFrameMs + 1000.0 + 40.0 * kFrameMs, 1500.0), 1.0);
        song->Stop();
        Frames(1);
    }
}

TEST_F(OpenAlBackend, NonFiniteValuesReachALAsValidOnesAndAreCounted)
{
    CXSound3D* tone = Voice3D("Tone", 1, 2, 3);
    tone->SetLooping(true);
    tone->Play();
    const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
    const uint32_t before = m_device.GetCorrectionCount();
    struct Case {
        float volume, ratio, level;
        float expectVolume, expectRatio, expectLevel;
    } cases[] = {
        {nan, nan, nan, 0.0f, 0.0f, 0.0f},     {inf, inf, inf, 1.0f, 4.0f, 1.0f},
        {-inf, -inf, -inf, 0.0f, 0.0f, 0.0f}, {1.5f, 9.0f, -1.0f, 1.0f, 4.0f, 0.0f},
        {0.5f, 1.25f, 0.75f, 0.5f, 1.25f, 0.75f},
    };
    for (const Case& k : cases) {
        tone->SetVolume(k.volume);
        tone->SetRatio(k.ratio);
        tone->SetLevel(k.level);
        tone->SetPosition(nan, 0, inf);
        tone->SetVelocity(inf, inf, inf);
        tone->SetMinDistance(nan);
        tone->SetMaxDistance(-inf);
        m_device.GetListener()->SetPosition(nan, nan, nan);
        m_device.GetListener()->SetFront(0, inf, 0);
        Frames(1);
        EXPECT_EQ(tone->GetVolume(), k.expectVolume);
        EXPECT_EQ(tone->GetRatio(), k.expectRatio);
        EXPECT_EQ(tone->GetLevel(), k.expectLevel);
        EXPECT_EQ(tone->GetPosition()[0], 1.0f) << "a non-finite position is ignored";
        EXPECT_EQ(m_backend->GetAlErrorCount(), 0u);
    }
    // Four cases correct all three values, the last none; positions, velocities, the two
    // distances and the listener's two vectors are ignored every time.
    EXPECT_EQ(m_device.GetCorrectionCount() - before, 4u * 3u + 5u * 6u);
}

TEST_F(OpenAlBackend, ALostOutputMakesTheDeviceInactiveAndComesBackAfterTwoSeconds)
{
    ISound* loop = Voice(CSoundManager::kClassSound2D, "Long");
    loop->Play();
    Frames(1);
    EXPECT_TRUE(m_device.IsActive());
    m_backend->DropOutput();
    Frames(1);
    EXPECT_FALSE(m_device.IsActive());
    EXPECT_FALSE(m_backend->HasSource(loop));
    EXPECT_EQ(loop->GetState(), ISound::kStatePlaying);
    Frames(int(OpenAlSoundBackend::kReopenMs / kFrameMs) - 1);
    EXPECT_FALSE(m_device.IsActive());
    Frames(1);
    EXPECT_TRUE(m_device.IsActive());
    EXPECT_TRUE(m_backend->HasSource(loop));
    EXPECT_NEAR(loop->GetPositionMs(), double(OpenAlSoundBackend::kReopenMs + 2 * kFrameMs), 1.0);
    EXPECT_EQ(Capture().size(), size_t(m_device.GetClockMs()) * kRate / 1000 * 2);
}

TEST_F(OpenAlBackend, UnderATunnelsReverbABeepsTailFallsSixtyDecibelsInItsDecayTime)
{
    if (!m_backend->HasReverb()) GTEST_SKIP() << "this OpenAL has no effects extension";
    Write("Sfx/Reverb.tml", {'Q', 'R', 'V', '1', '\n', 'P', 'r', 'e', 's', 'e', 't', ' ', 'T', 'u', 'n', 'n', 'e', 'l', ' ',
                             '2', '.', '8', ' ', '0', '.', '6', ' ', '8', '\n'});
    std::string error;
    ASSERT_TRUE(m_device.LoadReverbConfig("Sfx\\Reverb.tml", error)) << error;
    m_device.SelectReverbPreset(m_device.GetReverbPresets().at(0).id);
    m_device.SetReverbVolume(1.0f);
    CXSound3D* beep = Voice3D("Beep", 0, 0, 1);
    beep->Play();
    Frames(100); // 4 s
    const std::vector<int16_t> c = Capture();
    // The tail from 50 ms after the beep's end, both channels; its energy decay (the energy
    // left from each moment on) falls 30 dB, from -10 dB (the early reflections passed) to
    // -40 dB, in half of the time a 60 dB fall takes.
    const size_t from = kRate / 4 + kRate / 20;
    std::vector<double> energy(c.size() / 2 - from);
    for (size_t f = 0; f < energy.size(); ++f) {
        const double l = c[(from + f) * 2], r = c[(from + f) * 2 + 1];
        energy[f] = l * l + r * r;
    }
    std::vector<double> left(energy.size() + 1, 0.0);
    for (size_t f = energy.size(); f-- > 0;) left[f] = left[f + 1] + energy[f];
    ASSERT_GT(left[0], 0.0) << "no reverberation heard";
    auto crossing = [&](double db) {
        for (size_t f = 0; f < energy.size(); ++f)
            if (10.0 * std::log10(left[f] / left[0]) <= db) return double(f) / kRate;
        return -1.0;
    };
    const double t10 = crossing(-10.0), t40 = crossing(-40.0);
    ASSERT_GE(t10, 0.0);
    ASSERT_GT(t40, t10);
    EXPECT_NEAR(2.0 * (t40 - t10), 2.8, 2.8 * 0.2);
}

// OpenAL's own output to a file (its "wave" driver), the path a player's speakers take: run
// alone in a process of its own (CTest platform_audio_wave_output), since OpenAL reads its
// settings once per process.
TEST(OpenAlWaveOutput, ThreeSecondsOfAStreamedToneReachTheOutputWithALowLatency)
{
    if (!std::getenv("QEL_WAVE_OUTPUT")) GTEST_SKIP() << "run by CTest's platform_audio_wave_output";
    const fs::path root = fs::path(QelTest::TempFolder()) / "wave";
    const std::string file = (root / "output.wav").string();
    fs::create_directories(root / "Sfx");
    ASSERT_TRUE(SetInstallRoot(root.c_str()));
    {
        const std::vector<uint8_t> bytes = WaveFile::Write(kRate, 1, Sine(330.0, 1.0, 12000.0));
        std::ofstream out(root / "Sfx/Menu.wav", std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        std::ofstream conf(root / "alsoft.conf");
        conf << "[general]\nsample-type=int16\nfrequency=48000\nchannels=stereo\n[wave]\nfile=" << file << "\n";
    }
    setenv("ALSOFT_CONF", (root / "alsoft.conf").c_str(), 1);
    setenv("ALSOFT_DRIVERS", "wave", 1);
    {
        CSoundManager device;
        std::string reason;
        auto owned = OpenAlSoundBackend::Create({}, reason);
        ASSERT_TRUE(owned) << reason;
        OpenAlSoundBackend* backend = owned.get();
        device.SetBackend(std::move(owned));
        ISound* music = CSoundManager::Create(CSoundManager::kClassStream);
        ASSERT_EQ(music->OpenStream("Sfx\\Menu.wav"), 1) << music->GetLastError();
        music->SetLooping(true);
        music->Play();
        const auto start = std::chrono::steady_clock::now();
        while (std::chrono::steady_clock::now() - start < std::chrono::milliseconds(3200)) {
            std::this_thread::sleep_for(std::chrono::milliseconds(kFrameMs));
            device.Advance(kFrameMs);
        }
        EXPECT_EQ(music->GetState(), ISound::kStatePlaying);
        const double latency = backend->GetOutputLatencyMs();
        EXPECT_GE(latency, 0.0) << "the device reports its latency";
        EXPECT_LE(latency, 60.0);
        EXPECT_GT(device.GetClockMs(), 2500u) << "the device clock runs with the output";
        EXPECT_EQ(backend->GetAlErrorCount(), 0u);
        ObjectRef::Release(music);
        device.SetBackend(nullptr);
    }
    // OpenAL writes the extensible form; the device's reader takes it.
    std::ifstream in(file, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ByteReader reader(bytes.data(), bytes.size());
    WaveFile::Header h;
    std::string error;
    ASSERT_TRUE(WaveFile::ReadHeader(reader, bytes.size(), h, error)) << error;
    ASSERT_EQ(h.bitsPerSample, 16u);
    ASSERT_EQ(h.channels, 2u);
    EXPECT_EQ(bytes[20] | (bytes[21] << 8), 0xFFFE);
    // The last 2.5 s written (the queue's first buffers may come late): the strongest
    // frequency from 40 Hz to 1 kHz by a transform with 0.1 Hz steps, and the level.
    const size_t frames = std::min<size_t>(h.frameCount, size_t(h.sampleRate) * 5 / 2);
    ASSERT_GT(frames, size_t(h.sampleRate) * 2);
    const size_t first = h.frameCount - frames;
    std::vector<double> mono(frames);
    double sum = 0.0;
    for (size_t f = 0; f < frames; ++f) {
        const uint8_t* p = bytes.data() + h.dataOffset + (first + f) * 4;
        const double l = int16_t(p[0] | (p[1] << 8)), r = int16_t(p[2] | (p[3] << 8));
        mono[f] = (l + r) / 2.0;
        sum += mono[f] * mono[f];
    }
    const double dbfs = 10.0 * std::log10(sum / double(frames) / (32768.0 * 32768.0));
    EXPECT_GT(dbfs, -30.0);
    double bestHz = 0.0, best = -1.0;
    for (double hz = 40.0; hz <= 1000.0; hz += (std::abs(hz - 330.0) < 20.0 ? 0.1 : 2.0)) {
        double re = 0.0, im = 0.0;
        const double w = 2.0 * kPi * hz / h.sampleRate;
        for (size_t f = 0; f < frames; f += 2) {
            re += mono[f] * std::cos(w * double(f));
            im += mono[f] * std::sin(w * double(f));
        }
        if (re * re + im * im > best) {
            best = re * re + im * im;
            bestHz = hz;
        }
    }
    EXPECT_NEAR(bestHz, 330.0, 3.3);
    SetInstallRoot("");
}

// The same calls mix the same bytes: streams, ranking, placement and a stall included.
namespace {

// The strongest pitch from lowHz to highHz (0.25 Hz steps) of the capture's left channel over
// `frames` frames from `from`, Hann-windowed.
double StrongestPitch(const std::vector<int16_t>& stereo, size_t from, size_t frames, double lowHz, double highHz)
{
    std::vector<double> w(frames);
    for (size_t i = 0; i < frames; ++i)
        w[i] = stereo[(from + i) * 2] * (0.5 - 0.5 * std::cos(2.0 * kPi * double(i) / double(frames)));
    return QelTest::StrongestPitch(w.data(), w.size(), kRate, lowHz, highHz, 0.25);
}

} // namespace

// A drive through first gear as the car's engine sound plays it: the engine from 1500 to
// 6600 rpm over four seconds, each loop pitched by the engine speed over its recording's,
// the loop nearer the speed loud and the other soft, the tyres rolling beneath; in each
// 80 ms block the strongest pitch heard is the engine's firing pitch, rpm/30, within 3 %.
TEST_F(OpenAlBackend, ThroughFirstGearTheStrongestPitchIsTheEnginesLoopTimesItsRatio)
{
    ISound* low = Voice(CSoundManager::kClassSound2D, "EngineLow");
    ISound* high = Voice(CSoundManager::kClassSound2D, "EngineHigh");
    ISound* roll = Voice(CSoundManager::kClassSound2D, "Roll");
    for (ISound* v : {low, high, roll}) {
        v->SetLooping(true);
        v->Play();
    }
    roll->SetVolume(0.3f);
    constexpr int kBlocks = 50; // of two frames
    std::vector<double> rpm(kBlocks);
    for (int block = 0; block < kBlocks; ++block) {
        rpm[size_t(block)] = 1500.0 + 5100.0 * block / (kBlocks - 1);
        const float r = float(rpm[size_t(block)]);
        low->SetRatio(r / 2400.0f);
        high->SetRatio(r / 4800.0f);
        low->SetVolume(r < 3600.0f ? 1.0f : 0.15f);
        high->SetVolume(r < 3600.0f ? 0.15f : 1.0f);
        Frames(2);
    }
    const std::vector<int16_t> c = Capture();
    ASSERT_EQ(c.size(), size_t(kBlocks) * 2 * kFrameSamples * 2);
    for (int block = 0; block < kBlocks; ++block) {
        const double want = rpm[size_t(block)] / 30.0;
        EXPECT_NEAR(StrongestPitch(c, size_t(block) * 2 * kFrameSamples, 2 * kFrameSamples, 30, 400), want, want * 0.03)
            << "at " << rpm[size_t(block)] << " rpm";
    }
}

TEST_F(OpenAlBackend, TheSameCallsMixTheSameCaptureOnEveryRun)
{
    auto scenario = [&](CSoundManager& device) {
        std::vector<ISound*> voices;
        ISound* song = CSoundManager::Create(CSoundManager::kClassStream);
        voices.push_back(song);
        song->OpenStream("Sfx\\Song.wav");
        song->SetLooping(true);
        song->Play();
        for (int i = 0; i < 70; ++i) {
            auto* v = static_cast<CXSound3D*>(CSoundManager::Create(CSoundManager::kClassSound3D));
            voices.push_back(v);
            v->BindIndex(m_bank->GetIndex(i % 2 ? "Tone" : "Long"));
            v->SetLooping(true);
            v->SetMaxDistance(60.0f);
            v->Play();
        }
        for (int frame = 0; frame < 50; ++frame) {
            for (size_t i = 1; i < voices.size(); ++i) {
                const float a = float(frame) * 0.1f + float(i);
                static_cast<CXSound3D*>(voices[i])->SetPosition(std::cos(a) * float(i), 0.0f, std::sin(a) * float(i));
                static_cast<CXSound3D*>(voices[i])->SetVelocity(std::sin(a) * 5.0f, 0.0f, -std::cos(a) * 5.0f);
            }
            device.GetListener()->SetPosition(float(frame), 0.0f, 0.0f);
            device.Advance(frame == 25 ? 1000 : kFrameMs);
        }
        for (ISound* v : voices) ObjectRef::Release(v);
    };
    scenario(m_device);
    const std::vector<int16_t> first = Capture();
    std::vector<int16_t> second;
    {
        CSoundManager device;
        OpenAlSoundBackend::Options options;
        options.loopback = true;
        options.sampleRate = kRate;
        std::string reason;
        auto owned = OpenAlSoundBackend::Create(options, reason);
        ASSERT_TRUE(owned) << reason;
        OpenAlSoundBackend* backend = owned.get();
        device.SetBackend(std::move(owned));
        scenario(device);
        second = backend->GetCapture();
        EXPECT_EQ(backend->GetAlErrorCount(), 0u);
        device.SetBackend(nullptr);
    }
    ASSERT_EQ(first.size(), size_t(49 * kFrameMs + 1000) * kRate / 1000 * 2);
    EXPECT_GT(Rms(first, 0, first.size() / 2, 0), 100.0);
    EXPECT_TRUE(first == second) << "two runs of the same calls mixed differently";
}

// A voice's motion and the listener's shift its pitch as sound at 343.3 m/s does (Doppler
// factor 1), along the line between them only; the trace lists the factor each frame mixed.
TEST_F(OpenAlBackend, MotionAlongTheLineShiftsThePitchByItsDopplerFactorAndTheTraceListsIt)
{
    const fs::path tracePath = m_root / "trace.csv";
    CSoundManager device;
    OpenAlSoundBackend::Options options;
    options.loopback = true;
    options.sampleRate = kRate;
    options.tracePath = tracePath.string();
    std::string reason;
    auto owned = OpenAlSoundBackend::Create(options, reason);
    ASSERT_TRUE(owned) << reason;
    OpenAlSoundBackend* backend = owned.get();
    device.SetBackend(std::move(owned));
    auto* tone = static_cast<CXSound3D*>(CSoundManager::Create(CSoundManager::kClassSound3D));
    ASSERT_TRUE(tone->BindIndex(m_bank->GetIndex("Tone")));
    tone->SetLooping(true);
    tone->SetMinDistance(50);
    tone->SetMaxDistance(100);
    tone->SetPosition(0, 0, 20);
    tone->Play();
    // Each case four frames: the voice 20 m ahead of the listener.
    struct Case {
        float voice[3], listener[3];
        double factor;
    } cases[] = {
        {{0, 0, -34.33f}, {0, 0, 0}, 343.3 / (343.3 - 34.33)}, // coming closer
        {{0, 0, 34.33f}, {0, 0, 0}, 343.3 / (343.3 + 34.33)},  // going away
        {{0, 0, 0}, {0, 0, 34.33f}, (343.3 + 34.33) / 343.3},  // the ears coming closer
        {{30, 0, 0}, {0, 0, 0}, 1.0},                          // across the line: no shift
        {{0, 0, 25}, {0, 0, 25}, 1.0},                         // moving together
    };
    for (const Case& k : cases) {
        tone->SetVelocity(k.voice[0], k.voice[1], k.voice[2]);
        device.GetListener()->SetVelocity(k.listener[0], k.listener[1], k.listener[2]);
        for (int i = 0; i < 4; ++i) device.Advance(kFrameMs);
    }
    const std::vector<int16_t> c = backend->GetCapture();
    std::ifstream in(tracePath);
    std::vector<double> traced;
    std::string line;
    std::getline(in, line);
    EXPECT_EQ(line, "frame,clock_ms,name,volume,ratio,rate,virtual,doppler");
    while (std::getline(in, line)) traced.push_back(std::stod(line.substr(line.rfind(',') + 1)));
    ASSERT_EQ(traced.size(), std::size(cases) * 4u);
    for (size_t i = 0; i < std::size(cases); ++i) {
        const double want = 480.0 * cases[i].factor;
        // The case's last three frames (its first may ramp from the one before).
        EXPECT_NEAR(StrongestPitch(c, (i * 4 + 1) * kFrameSamples, 3 * kFrameSamples, 300, 700), want, want * 0.005)
            << "case " << i;
        EXPECT_NEAR(traced[i * 4 + 3], cases[i].factor, 1e-4) << "case " << i;
    }
    EXPECT_EQ(backend->GetAlErrorCount(), 0u);
    ObjectRef::Release(tone);
    device.SetBackend(nullptr);
}
