// The recording sound device: bank and WAV formats byte for byte, bad headers refused with a
// reason, device-wide bank indices, voice states driven by the clock, injected failures and
// the live-object count.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "libs/genericlib/ByteReader.h"
#include "platform/engine/FilePaths.h"
#include "platform/engine/Sound.h"
#include "platform/engine/SoundBackend.h"
#include "platform/engine/SoundManager.h"
#include "platform/engine/WaveBankFile.h"
#include "platform/engine/WaveFile.h"
#include "platform/engine/XSound3D.h"
#include "platform/engine/XWaveBank.h"
#include "cmake/TestTempFolder.h"

// A named namespace keeps the using-directives below out of the test files built beside
// this one, and the fixture's name apart from the namespaces they bring in.
namespace sound_device_test {

namespace fs = std::filesystem;
using namespace ZUN;

namespace {


// The bytes with `with` written over them at `at`.
std::vector<uint8_t> Patched(std::vector<uint8_t> bytes, size_t at, const std::vector<uint8_t>& with)
{
    // The copy does not grow the vector, so `at` plus the size of `with` must stay within the
    // bytes. They are taken by value, which keeps the caller's good file intact for its next case.
    std::copy(with.begin(), with.end(), bytes.begin() + long(at));
    return bytes;
}

// A bank with two unlike entries: a mono one of 22050 / 4 = 5512 frames, and a stereo one whose
// 22050 samples make 11025 frames. Tests rely on the names, this order and these lengths.
std::vector<uint8_t> TwoEntryBank()
{
    std::vector<WaveBankFile::SourceEntry> entries(2);
    entries[0] = {"Beep", 22050, 1, std::vector<int16_t>(22050 / 4, 100)}; // 250 ms
    entries[1] = {"Loop", 11025, 2, std::vector<int16_t>(11025 * 2, -5)}; // 1 s stereo
    std::vector<uint8_t> bytes;
    std::string error;
    EXPECT_TRUE(WaveBankFile::Write(entries, bytes, error)) << error;
    return bytes;
}

} // namespace

// The device is a member, so it exists before SetUp and is the current one while the test runs.
// That is why the static CSoundManager::Create puts its voices into m_device. The files it plays
// are real ones under the install root.
class SoundDevice : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The test's name is part of the path, so two tests of this fixture do not share files.
        m_root = fs::path(QelTest::TempFolder()) / ("qel_sounddev_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                              "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(m_root / "Sfx");
        // A fatal failure in SetUp makes the framework skip the test body, so no test runs against
        // a wrong root.
        ASSERT_TRUE(SetInstallRoot(m_root.c_str()));
        Write("Sfx/Pack.xwb", TwoEntryBank());
        Write("Sfx/Song.wav", WaveFile::Write(8000, 1, std::vector<int16_t>(8000, 7))); // 1 s
    }
    void TearDown() override
    {
        SetInstallRoot("");
        fs::remove_all(m_root);
    }
    void Write(const char* rel, const std::vector<uint8_t>& bytes)
    {
        // Binary mode keeps sample bytes that look like line ends from being translated.
        std::ofstream out(m_root / rel, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    fs::path m_root;
    CSoundManager m_device;
};

TEST(WaveBankFormat, BytesArePinned)
{
    std::vector<WaveBankFile::SourceEntry> entries(1);
    entries[0] = {"A", 22050, 1, {1, -2}};
    std::vector<uint8_t> bytes;
    std::string error;
    ASSERT_TRUE(WaveBankFile::Write(entries, bytes, error));
    // A 16-byte header, one table entry of 128 name bytes and 16 bytes of fields, then two mono
    // frames of two bytes.
    ASSERT_EQ(bytes.size(), 16u + 144u + 4u);
    // After the four letters come version 1, entry count 1 and table offset 16, as little-endian
    // 32-bit values.
    const uint8_t header[16] = {'Q', 'X', 'W', 'B', 1, 0, 0, 0, 1, 0, 0, 0, 16, 0, 0, 0};
    EXPECT_EQ(0, memcmp(bytes.data(), header, 16));
    EXPECT_EQ(bytes[16], 'A');
    EXPECT_EQ(bytes[17], 0);
    // The fields after the name: rate 0x5622 = 22050, 1 channel, 16 bits, 2 frames, and samples at
    // byte 160, which is 16 + 144. The offset counts from the start of the file.
    const uint8_t rest[16] = {0x22, 0x56, 0, 0, 1, 0, 16, 0, 2, 0, 0, 0, 160, 0, 0, 0};
    EXPECT_EQ(0, memcmp(bytes.data() + 16 + 128, rest, 16));
    const uint8_t samples[4] = {1, 0, 0xFE, 0xFF};
    EXPECT_EQ(0, memcmp(bytes.data() + 160, samples, 4));
}

TEST(WaveBankFormat, DamagedTablesAreRefusedWithAReason)
{
    const std::vector<uint8_t> good = TwoEntryBank();
    auto patched = [&](size_t at, const std::vector<uint8_t>& with) { return Patched(good, at, with); };
    std::vector<uint8_t> unterminated = good;
    // Fills the whole name field, so no zero byte is left to end the name.
    std::fill(unterminated.begin() + 16, unterminated.begin() + 16 + 128, 'x');
    // The first entry's fields start at 16 + 128 = 144: rate, then channels at 148, bits at 150,
    // frames at 152 and samples offset at 156. The two count cases meet different checks. 0x1000
    // entries of 144 bytes need 589824 bytes, more than this file has, while 0x10000000 entries
    // need more than 32 bits can count and are refused as too large.
    const struct {
        const char* what;
        std::vector<uint8_t> bytes;
        const char* reason;
    } cases[] = {
        {"short header", std::vector<uint8_t>(good.begin(), good.begin() + 10), "shorter"},
        {"other kind", patched(0, {'R', 'I', 'F', 'F'}), "not a wave bank"},
        {"version 2", patched(4, {2}), "version"},
        {"count past the file", patched(8, {0, 0x10}), "outside"},
        {"huge count", patched(8, {0, 0, 0, 0x10}), "too large"},
        {"table offset past the file", patched(12, {0xF0, 0xFF}), "outside"},
        {"rate 0", patched(16 + 128, {0, 0, 0, 0}), "sample rate 0"},
        {"no channels", patched(16 + 132, {0, 0}), "0 channels"},
        {"8 bits", patched(16 + 134, {8, 0}), "bits"},
        {"frames past the file", patched(16 + 136, {0xFF, 0xFF, 0, 0}), "outside the file"},
        {"samples offset past the file", patched(16 + 140, {0xFF, 0xFF, 0xFF, 0x0F}), "outside the file"},
        {"unterminated name", unterminated, "not terminated"},
        {"empty name", patched(16, {0}), "empty"},
    };
    std::vector<WaveBankFile::Entry> entries;
    std::string error;
    // The undamaged bank has to be readable first, or the refusals below would prove nothing about
    // the damage.
    ASSERT_TRUE(WaveBankFile::Read(good.data(), good.size(), entries, error)) << error;
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[1].name, "Loop");
    EXPECT_EQ(entries[1].channels, 2);
    // Frames, not samples: 22050 samples over two channels.
    EXPECT_EQ(entries[1].frameCount, 11025u);
    for (const auto& c : cases) {
        // Cleared so that the reason of the case before cannot satisfy the search.
        error.clear();
        EXPECT_FALSE(WaveBankFile::Read(c.bytes.data(), c.bytes.size(), entries, error)) << c.what;
        // The text is checked as well, so a file refused for some other cause than the intended
        // one fails the test.
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.what << ": " << error;
    }
    // The name field holds 128 bytes including its ending zero, so 127 characters is the longest
    // name. The vector serves only as an output here.
    EXPECT_FALSE(WaveBankFile::Write({{std::string(128, 'n'), 22050, 1, {}}}, unterminated, error));
    EXPECT_TRUE(WaveBankFile::Write({{std::string(127, 'n'), 22050, 1, {}}}, unterminated, error)) << error;
}

TEST(WaveFileFormat, HeaderBytesArePinnedAndDamageIsRefused)
{
    const std::vector<uint8_t> good = WaveFile::Write(44100, 2, {1, 2, 3, 4});
    // Worked out for four samples: the RIFF size is 52 - 8 = 44, the rate 0xAC44 = 44100, the byte
    // rate 0x2B110 = 44100 * 4 = 176400, the frame size 4 and the data size 8.
    const uint8_t pinned[44] = {'R', 'I', 'F', 'F', 44, 0, 0, 0, 'W', 'A', 'V', 'E', 'f', 'm', 't', ' ',
                                16, 0, 0, 0, 1, 0, 2, 0, 0x44, 0xAC, 0, 0, 0x10, 0xB1, 2, 0,
                                4, 0, 16, 0, 'd', 'a', 't', 'a', 8, 0, 0, 0};
    ASSERT_EQ(good.size(), 52u);
    EXPECT_EQ(0, memcmp(good.data(), pinned, 44));
    WaveFile::Header h;
    std::string error;
    ByteReader r(good.data(), good.size());
    ASSERT_TRUE(WaveFile::ReadHeader(r, good.size(), h, error)) << error;
    EXPECT_EQ(h.sampleRate, 44100u);
    EXPECT_EQ(h.frameCount, 2u);
    EXPECT_EQ(h.dataOffset, 44u);

    auto patched = [&](size_t at, const std::vector<uint8_t>& with) { return Patched(good, at, with); };
    std::vector<uint8_t> withList = good;
    // A chunk of odd size before the data, padded: still read.
    const uint8_t list[] = {'L', 'I', 'S', 'T', 3, 0, 0, 0, 'a', 'b', 'c', 0};
    // Byte 36 is where the data chunk starts. The new chunk takes 8 + 3 + 1 = 12 bytes, so the
    // samples move from 44 to 56. The RIFF size still says 44 although the file now has 64 bytes,
    // and the header is accepted all the same.
    withList.insert(withList.begin() + 36, list, list + sizeof list);
    ByteReader lr(withList.data(), withList.size());
    EXPECT_TRUE(WaveFile::ReadHeader(lr, withList.size(), h, error)) << error;
    EXPECT_EQ(h.dataOffset, 56u);

    // Offsets in the plain header: format size at 16, format code at 20, channels at 22, rate at
    // 24, bits at 34 and data size at 40. A data size of 9 is one byte more than the file holds.
    // The last case renames the format chunk, so a data chunk is met before any format is known.
    const struct {
        const char* what;
        std::vector<uint8_t> bytes;
        const char* reason;
    } cases[] = {
        {"short", std::vector<uint8_t>(good.begin(), good.begin() + 8), "shorter"},
        {"not WAVE", patched(8, {'A', 'V', 'I', ' '}), "not a RIFF"},
        {"compressed", patched(20, {2}), "not PCM"},
        {"rate 0", patched(24, {0, 0, 0, 0}), "sample rate 0"},
        {"no channels", patched(22, {0}), "0 channels"},
        {"12 bits", patched(34, {12}), "bits"},
        {"format chunk past the file", patched(16, {0xFF, 0xFF}), "past the end"},
        {"data past the file", patched(40, {9}), "past the end"},
        {"no data", std::vector<uint8_t>(good.begin(), good.begin() + 36), "no sample data"},
        {"data first", patched(12, {'d', 'a', 't', 'a'}), "before the format"},
    };
    for (const auto& c : cases) {
        ByteReader cr(c.bytes.data(), c.bytes.size());
        error.clear();
        EXPECT_FALSE(WaveFile::ReadHeader(cr, c.bytes.size(), h, error)) << c.what;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.what << ": " << error;
    }
}

// The extensible form OpenAL's wave output writes: 40-byte format chunk, PCM sub-format.
static std::vector<uint8_t> ExtensibleWave(uint8_t subFormatCode)
{
    // The format chunk's 40 bytes put the samples at 12 + 8 + 40 + 8 = 68. The leading code 0xFFFE
    // only says extensible. The real format is the first byte of the 16-byte sub-format, which the
    // caller picks: 1 for PCM, 3 for float.
    std::vector<uint8_t> b = {'R', 'I', 'F', 'F', 68, 0, 0, 0, 'W', 'A', 'V', 'E', 'f', 'm', 't', ' ', 40, 0, 0, 0,
                              0xFE, 0xFF, 2, 0, 0x80, 0xBB, 0, 0, 0x00, 0xEE, 2, 0, 4, 0, 16, 0,
                              22, 0, 16, 0, 3, 0, 0, 0, // extension size, valid bits, channel mask
                              subFormatCode, 0x00, 0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71,
                              'd', 'a', 't', 'a', 8, 0, 0, 0, 1, 0, 2, 0, 3, 0, 4, 0};
    return b;
}

TEST(WaveFileFormat, TheExtensibleFormatIsReadWithThePcmSubFormatOnly)
{
    WaveFile::Header h;
    std::string error;
    const std::vector<uint8_t> pcm = ExtensibleWave(1);
    ByteReader r(pcm.data(), pcm.size());
    ASSERT_TRUE(WaveFile::ReadHeader(r, pcm.size(), h, error)) << error;
    EXPECT_EQ(h.channels, 2u);
    EXPECT_EQ(h.sampleRate, 48000u);
    EXPECT_EQ(h.bitsPerSample, 16u);
    EXPECT_EQ(h.dataOffset, 68u);
    EXPECT_EQ(h.frameCount, 2u);
    const std::vector<uint8_t> floats = ExtensibleWave(3);
    ByteReader fr(floats.data(), floats.size());
    EXPECT_FALSE(WaveFile::ReadHeader(fr, floats.size(), h, error));
    EXPECT_NE(error.find("extensible format is not PCM"), std::string::npos) << error;
    std::vector<uint8_t> shortChunk = pcm;
    shortChunk[16] = 18; // an extensible chunk cut to the plain form's size and its extension's
    ByteReader sr(shortChunk.data(), shortChunk.size());
    EXPECT_FALSE(WaveFile::ReadHeader(sr, shortChunk.size(), h, error));
    EXPECT_NE(error.find("too short"), std::string::npos) << error;
    // What we write stays the plain form.
    EXPECT_EQ(WaveFile::Write(48000, 2, {0, 0})[20], 1);
}

TEST_F(SoundDevice, TheRecordingDeviceRulesValuesAsABackendWouldGetThem)
{
    ISound* s = CSoundManager::Create(CSoundManager::kClassSound3D);
    auto* s3 = static_cast<CXSound3D*>(s);
    const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
    // One input goes to both setters, whose ranges differ. Infinity becomes the upper limit, 1 for
    // volume and 4 for ratio, while 3 is too loud but a valid ratio.
    const struct {
        float in, volume, ratio;
        bool corrected;
    } cases[] = {{0.5f, 0.5f, 0.5f, false}, {nan, 0.0f, 0.0f, true}, {inf, 1.0f, 4.0f, true},
                 {-2.0f, 0.0f, 0.0f, true}, {3.0f, 1.0f, 3.0f, true}};
    for (const auto& c : cases) {
        // The count keeps growing across cases, so only the difference belongs to this one.
        const uint32_t before = m_device.GetCorrectionCount();
        s->SetVolume(c.in);
        s->SetRatio(c.in);
        EXPECT_EQ(s->GetVolume(), c.volume) << c.in;
        EXPECT_EQ(s->GetRatio(), c.ratio) << c.in;
        // For 3 only the volume is corrected, giving 1; the other bad inputs are corrected in both
        // setters, giving 2.
        EXPECT_EQ(m_device.GetCorrectionCount() - before, c.corrected ? (c.in == 3.0f ? 1u : 2u) : 0u) << c.in;
    }
    s3->SetPosition(1, 2, 3);
    // Unlike volume and ratio, a position that is not finite is not clamped: the whole call is
    // dropped and 1, 2, 3 stays.
    s3->SetPosition(nan, 0, 0);
    // A negative distance is dropped too, which leaves the 100 that the voice had before any call.
    s3->SetMaxDistance(-1);
    m_device.GetListener()->SetPosition(4, 5, 6);
    // One bad coordinate is enough to drop all three, and the listener counts the dropped call.
    m_device.GetListener()->SetPosition(0, inf, 0);
    EXPECT_EQ(s3->GetPosition()[0], 1.0f);
    EXPECT_EQ(s3->GetMaxDistance(), 100.0f);
    EXPECT_EQ(m_device.GetListener()->GetPosition()[1], 5.0f);
    EXPECT_EQ(m_device.GetListener()->GetIgnoredCount(), 1u);
    ObjectRef::Release(s);
}

namespace {

// A backend that writes down what the device hands it and plays every voice to its end.
class ListBackend : public ISoundBackend {
public:
    const char* GetName() const override { return "list"; }
    // Writes "create 1" for a stream and "create 0" for the other classes.
    void OnVoiceCreated(ISound* v) override { lines.push_back("create " + std::to_string(v->GetClassId() == CSoundManager::kClassStream)); }
    void OnVoiceDestroyed(ISound*) override { lines.push_back("destroy"); }
    void OnVoiceCall(ISound*, ISound::ECall call) override { lines.push_back("call " + std::to_string(int(call))); }
    void OnBankReleased(const CXWaveBank*) override { lines.push_back("bank"); }
    void Advance(CSoundManager& device, uint32_t ms) override
    {
        clock += ms * 2; // a clock of its own, to see that the device reads it
        lines.push_back("advance " + std::to_string(ms));
        listenerX = device.GetListener()->GetPosition()[0];
        // SetPlayback is how a backend reports a voice's state back to the device. Paused and
        // stopped voices are left as they are.
        for (ISound* v : device.GetVoices())
            if (v->GetState() == ISound::kStatePlaying) v->SetPlayback(ISound::kStateStopped, 0.0);
    }
    uint64_t GetClockMs() const override { return clock; }
    bool IsActive() const override { return active; }
    std::vector<std::string> lines;
    uint64_t clock = 0;
    float listenerX = 0;
    bool active = true;
};

} // namespace

TEST_F(SoundDevice, TheBackendIsHandedEveryOperationAndReportsStatesAndTheClock)
{
    CXWaveBank* bank = new CXWaveBank;
    // A new bank starts without a reference, so the test takes one before it can release it. A
    // voice from Create already comes with its own.
    ObjectRef::AddRef(bank);
    ASSERT_TRUE(bank->Load("Sfx\\Pack.xwb", false));
    ISound* early = CSoundManager::Create(CSoundManager::kClassSound2D);
    ASSERT_TRUE(early->BindIndex(bank->GetIndex("Beep")));
    auto owned = std::make_unique<ListBackend>();
    // Kept because the device owns the backend after the move. The pointer is good only while the
    // backend stays installed.
    ListBackend* backend = owned.get();
    m_device.SetBackend(std::move(owned));
    // A voice alive before the backend is handed over with its binding.
    EXPECT_EQ(backend->lines, (std::vector<std::string>{"create 0", "call " + std::to_string(ISound::kCallBindIndex)}));
    // Drops the hand-over lines, so the later comparison begins with the second voice.
    backend->lines.clear();
    auto* s = static_cast<CXSound3D*>(CSoundManager::Create(CSoundManager::kClassSound3D));
    ASSERT_TRUE(s->BindIndex(bank->GetIndex("Loop")));
    s->SetVolume(0.5f);
    s->SetRatio(1.5f);
    s->SetLevel(0.25f);
    s->SetLooping(true);
    s->SetPosition(1, 2, 3);
    s->SetVelocity(1, 0, 0);
    s->SetMinDistance(2);
    s->SetMaxDistance(20);
    s->SetPosition(std::numeric_limits<float>::infinity(), 0, 0); // ignored: not handed on
    s->Play();
    s->Pause();
    s->Stop();
    s->Play();
    m_device.GetListener()->SetPosition(7, 0, 0);
    m_device.Advance(10);
    // A looping voice would still be playing after 10 ms by its own length. It is stopped because
    // the backend said so.
    EXPECT_EQ(s->GetState(), ISound::kStateStopped) << "the backend's report holds";
    EXPECT_EQ(m_device.GetClockMs(), 20u) << "the clock is the backend's";
    // The listener's move adds no line to the log; the backend reads the listener when it is
    // advanced.
    EXPECT_EQ(backend->listenerX, 7.0f);
    s->Detach();
    const ISound::ECall calls[] = {ISound::kCallBindIndex, ISound::kCallSetVolume, ISound::kCallSetRatio,
                                   ISound::kCallSetLevel, ISound::kCallSetLooping, ISound::kCallSetPosition,
                                   ISound::kCallSetVelocity, ISound::kCallSetMinDistance, ISound::kCallSetMaxDistance,
                                   ISound::kCallPlay, ISound::kCallPause, ISound::kCallStop, ISound::kCallPlay};
    std::vector<std::string> expected = {"create 0"};
    for (ISound::ECall c : calls) expected.push_back("call " + std::to_string(int(c)));
    expected.push_back("advance 10");
    expected.push_back("call " + std::to_string(int(ISound::kCallDetach)));
    EXPECT_EQ(backend->lines, expected);
    backend->active = false;
    EXPECT_FALSE(m_device.IsActive());
    backend->lines.clear();
    ObjectRef::Release(s);
    ObjectRef::Release(early);
    ObjectRef::Release(bank);
    // The voices go before the bank, since the early one is still bound to it. Each final release
    // reaches the backend once.
    EXPECT_EQ(backend->lines, (std::vector<std::string>{"destroy", "destroy", "bank"}));
    m_device.SetBackend(nullptr);
}

TEST_F(SoundDevice, BankIndicesStartAtOneAndStayUniqueAcrossBanks)
{
    CXWaveBank* a = new CXWaveBank;
    CXWaveBank* b = new CXWaveBank;
    ObjectRef::AddRef(a);
    ObjectRef::AddRef(b);
    // The path names an .XML file in other letter case, yet Sfx/Pack.xwb is loaded: the extension
    // is exchanged and case does not matter. GetPath keeps the caller's spelling apart from the
    // extension.
    ASSERT_TRUE(a->Load("SFX\\pack.XML", false)) << a->GetLoadError();
    ASSERT_TRUE(b->Load("Sfx\\Pack.xwb", false)) << b->GetLoadError();
    EXPECT_EQ(a->GetPath(), "SFX\\pack.xwb");
    const int32_t beep = a->GetIndex("beep");
    // Only a lower bound, since the first number may depend on banks loaded earlier. 0 is kept for
    // a name that is not found.
    EXPECT_GE(beep, 1);
    EXPECT_EQ(a->GetIndex("Loop"), beep + 1);
    EXPECT_EQ(a->GetIndex("Missing"), 0);
    // If beep is 1, the first bank holds 1 and 2 and the second 3 and 4, so index 4 leads to the
    // second bank's "Loop".
    EXPECT_EQ(b->GetIndex("Beep"), beep + 2);
    const WaveBankFile::Entry* entry = nullptr;
    EXPECT_EQ(CXWaveBank::FindIndex(beep + 3, &entry), b);
    EXPECT_EQ(entry->name, "Loop");
    EXPECT_EQ(CXWaveBank::FindIndex(0, &entry), nullptr);
    ObjectRef::Release(b);
    // A released bank's numbers no longer lead anywhere, so an index must not be kept longer than
    // its bank.
    EXPECT_EQ(CXWaveBank::FindIndex(beep + 3, &entry), nullptr);

    CXWaveBank* missing = new CXWaveBank;
    EXPECT_FALSE(missing->Load("Sfx\\Nothing.xml", false));
    EXPECT_NE(missing->GetLoadError().find("cannot open"), std::string::npos);
    // No reference was taken on this one, so it is deleted directly.
    delete missing;
    ObjectRef::Release(a);
}

TEST_F(SoundDevice, OneShotsEndAtTheirLengthAndLoopsWrap)
{
    CXWaveBank* bank = new CXWaveBank;
    ObjectRef::AddRef(bank);
    ASSERT_TRUE(bank->Load("Sfx\\Pack.xwb", false));
    ISound* beep = CSoundManager::Create(CSoundManager::kClassSound2D);
    ASSERT_TRUE(beep);
    EXPECT_EQ(beep->GetClassId(), CSoundManager::kClassSound2D);
    beep->Play();
    EXPECT_EQ(beep->GetState(), ISound::kStateStopped) << "an unbound voice has nothing to play";
    ASSERT_TRUE(beep->BindIndex(bank->GetIndex("Beep")));
    EXPECT_EQ(beep->GetSampleRate(), 22050);
    // The beep lasts 250 ms. It plays 200, the 100 spent paused do not count, and 60 more make
    // 260, past its end. Had Play started over after the pause, it would still be playing at 60.
    beep->Play();
    m_device.Advance(200);
    EXPECT_EQ(beep->GetState(), ISound::kStatePlaying);
    beep->Pause();
    m_device.Advance(100);
    EXPECT_EQ(beep->GetState(), ISound::kStatePaused);
    beep->Play();
    m_device.Advance(60);
    EXPECT_EQ(beep->GetState(), ISound::kStateStopped);

    ISound* song = CSoundManager::Create(CSoundManager::kClassStream);
    EXPECT_EQ(song->OpenStream("sfx\\SONG.wav"), 1) << song->GetLastError();
    song->SetLooping(true);
    song->SetRatio(2.0f);
    song->Play();
    // At ratio 2, 600 ms of clock play 1200 ms of a 1000 ms song, so the loop has wrapped to 200.
    m_device.Advance(600);
    EXPECT_EQ(song->GetState(), ISound::kStatePlaying);
    EXPECT_NEAR(song->GetPositionMs(), 200.0, 1e-6);
    // A failed open also ends what the voice was playing.
    EXPECT_EQ(song->OpenStream("Sfx\\None.wav"), 0);
    EXPECT_EQ(song->GetState(), ISound::kStateStopped);
    // Failed calls are counted too: one open that worked and one that did not.
    EXPECT_EQ(song->GetCallCount(ISound::kCallOpenStream), 2u);
    EXPECT_EQ(song->OpenStream("..\\Outside.wav"), 0) << "data paths stay inside the installation";

    ObjectRef::Release(song);
    ObjectRef::Release(beep);
    ObjectRef::Release(bank);
}

TEST_F(SoundDevice, InjectedFailuresAndReleasesAreSeen)
{
    // The count is shared by all devices, so the test compares with its starting value and not
    // with zero.
    const int before = CSoundManager::GetLiveObjectCount();
    ISound* s3 = CSoundManager::Create(CSoundManager::kClassSound3D);
    ASSERT_TRUE(s3);
    EXPECT_EQ(CSoundManager::GetLiveObjectCount(), before + 1);
    static_cast<CXSound3D*>(s3)->SetPosition(1, 2, 3);
    EXPECT_EQ(static_cast<CXSound3D*>(s3)->GetPosition()[2], 3.0f);
    EXPECT_EQ(m_device.GetVoices().size(), 1u);
    EXPECT_EQ(CSoundManager::Create(0x12345678u), nullptr);

    // The flags combine. The file exists, so both refusals come from the injection.
    m_device.SetFailures(CSoundManager::kFailBind | CSoundManager::kFailOpen);
    EXPECT_FALSE(s3->BindFile("Sfx\\Song.wav"));
    EXPECT_EQ(s3->OpenStream("Sfx\\Song.wav"), 0);
    m_device.SetFailures(0);
    // The same call now works, so the injected failures left the voice usable.
    EXPECT_TRUE(s3->BindFile("Sfx\\Song.wav")) << s3->GetLastError();
    EXPECT_EQ(s3->GetSampleRate(), 8000);
    m_device.SetFailures(CSoundManager::kFailCreate);
    EXPECT_EQ(CSoundManager::Create(CSoundManager::kClassSound2D), nullptr);
    ObjectRef::Release(s3);
    // Back at the start after one release, so the refused Create left no object behind.
    EXPECT_EQ(CSoundManager::GetLiveObjectCount(), before);
    EXPECT_TRUE(m_device.GetVoices().empty());
}

namespace {

// Devices freed in any order: the one current is always a live one, the latest still standing.
TEST(SoundDeviceChain, AFreedDeviceLeavesTheChainWhereverItStands)
{
    // Not taken to be null, since another device may already stand when this test runs.
    CSoundManager* before = CSoundManager::GetCurrent();
    {
        auto* first = new CSoundManager;
        auto* second = new CSoundManager;
        EXPECT_EQ(CSoundManager::GetCurrent(), second);
        delete first; // freed in creation order: the second stays current
        EXPECT_EQ(CSoundManager::GetCurrent(), second);
        delete second;
        EXPECT_EQ(CSoundManager::GetCurrent(), before) << "not the first, already freed";
    }
    {
        auto* first = new CSoundManager;
        auto* second = new CSoundManager;
        auto* third = new CSoundManager;
        // Removing the middle one first means that deleting the third must fall back to the first,
        // not to the freed second.
        delete second;
        delete third;
        EXPECT_EQ(CSoundManager::GetCurrent(), first);
        delete first;
        EXPECT_EQ(CSoundManager::GetCurrent(), before);
    }
}

} // namespace

}  // namespace sound_device_test
