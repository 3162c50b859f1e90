// The voice devices: which devices open and how, the capture ring, the playback ring and
// the packets that go between them and the voice chat control.
#include "libs/voice/GSVoiceManager.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "libs/genericlib/PerformanceClock.h"
#include "platform/onlinekit/VoiceKit.h"

using GameSpy::GSVoiceDevice;
using GameSpy::GSVoiceManager;

namespace voice_manager_test {

OnlineKit::VoiceDeviceInfo Device(uint8_t id, int kinds, const char* name)
{
    // At most size - 1 characters are copied, so the last byte of d.name keeps the value it had
    // after construction and a long name is cut.
    OnlineKit::VoiceDeviceInfo d;
    d.id[0] = id;
    d.kinds = kinds;
    std::strncpy(d.name, name, sizeof(d.name) - 1);
    return d;
}

// Every voice byte has the same value, so one byte of the output is enough to tell which packet it
// came from.
OnlineKit::VoicePacket Packet(uint8_t first, size_t size, uint16_t stamp)
{
    OnlineKit::VoicePacket p;
    p.bytes.assign(size, first);
    p.frameStamp = stamp;
    p.volume = 0.5f;
    return p;
}

// A machine with scripted devices; the manager is stepped by hand on a clock driven by hand.
struct VoiceMachine {
    explicit VoiceMachine(std::vector<OnlineKit::VoiceDeviceInfo> devices)
    {
        // The list is moved first, so the queue count on the next line is taken from the script
        // and not from the emptied parameter. toCapture[i] then belongs to devices[i].
        script->devices = std::move(devices);
        script->toCapture.resize(script->devices.size());
        OnlineKit::VoiceKit::SetScriptedDevices(script);
        manager = std::make_unique<GSVoiceManager>();
    }
    ~VoiceMachine()
    {
        // Reverse of the constructor: the manager goes while the scripted devices are still
        // installed, and only then are they taken away.
        manager.reset();
        OnlineKit::VoiceKit::SetScriptedDevices(nullptr);
    }
    // Only the first id byte is given and the other fifteen are zero, which is how Device()
    // numbers its devices.
    void Prefer(uint8_t capture, uint8_t playback)
    {
        uint8_t c[16] = {capture}, p[16] = {playback};
        manager->SetPreferredDevices(c, p, 0.1f);
    }
    // Service steps, each after the clock moved on.
    void Step(int count, uint64_t ms = 10)
    {
        for (int i = 0; i < count; ++i) {
            PerformanceClock::AdvanceMilliseconds(ms);
            manager->Update();
        }
    }
    // Declared first, so the manual clock is in place before the manager is built and is destroyed
    // after it.
    ScopedManualClock clock;
    std::shared_ptr<OnlineKit::ScriptedVoiceDevices> script = std::make_shared<OnlineKit::ScriptedVoiceDevices>();
    std::unique_ptr<GSVoiceManager> manager;
};

} // namespace voice_manager_test
using namespace voice_manager_test;

TEST(GSVoiceManager, AHeadsetThatCapturesAndPlaysOpensOnceAsOneDevice)
{
    VoiceMachine m({Device(1, OnlineKit::kVoiceCapture | OnlineKit::kVoicePlayback, "Headset")});
    m.Prefer(1, 1);
    m.manager->RequestStart();
    m.Step(1);
    ASSERT_TRUE(m.manager->IsActive());
    EXPECT_EQ(m.manager->GetCaptureDevice().m_iType, GSVoiceDevice::kBoth);
    // Equal handles together with an open count of 1 show that the device was shared, not opened a
    // second time for playback.
    EXPECT_EQ(m.manager->GetPlaybackDevice().m_pHandle, m.manager->GetCaptureDevice().m_pHandle);
    EXPECT_EQ(m.manager->GetKit()->OpenDeviceCount(), 1u);
    EXPECT_TRUE(m.manager->HasCaptureDevice());
    EXPECT_TRUE(m.manager->HasPlaybackDevice());

    m.manager->RequestStop();
    m.Step(1);
    EXPECT_FALSE(m.manager->IsActive());
    EXPECT_FALSE(m.manager->HasCaptureDevice());
    EXPECT_EQ(m.manager->GetKit()->OpenDeviceCount(), 0u);
}

TEST(GSVoiceManager, SeparateDevicesOpenPlaybackThenCaptureAndOnlyThePreferredCaptures)
{
    VoiceMachine m({Device(1, OnlineKit::kVoiceCapture, "Mic A"), Device(2, OnlineKit::kVoicePlayback, "Speakers"),
                    Device(3, OnlineKit::kVoiceCapture, "Mic B")});
    // Mic B is the last in the list, so a manager that took the first capture device it found
    // would give id 1 here.
    m.Prefer(3, 2);
    m.manager->RequestStart();
    m.Step(1);
    EXPECT_EQ(m.manager->GetCaptureDevice().m_aId[0], 3);
    EXPECT_EQ(m.manager->GetCaptureDevice().m_iType, GSVoiceDevice::kCapture);
    EXPECT_EQ(m.manager->GetPlaybackDevice().m_aId[0], 2);
    EXPECT_EQ(m.manager->GetKit()->OpenDeviceCount(), 2u);

    // A preferred microphone that is not there: no capture at all, the first is not used.
    VoiceMachine other({Device(1, OnlineKit::kVoiceCapture, "Mic A")});
    // Building this machine passed its script to the same static setter that m had used, so m is
    // not stepped from here on.
    other.Prefer(9, 9);
    other.manager->RequestStart();
    other.Step(1);
    EXPECT_FALSE(other.manager->HasCaptureDevice());
}

TEST(GSVoiceManager, ThirtyThreeCapturesKeepTheNewestThirtyTwoInOrder)
{
    VoiceMachine m({Device(1, OnlineKit::kVoiceCapture, "Mic")});
    m.Prefer(1, 0);
    // One packet more than the ring holds. Value i and stamp 1000 + i both name the packet, so the
    // output shows which one was lost.
    for (int i = 0; i < 33; ++i) m.script->toCapture[0].push_back(Packet(uint8_t(i), 4, uint16_t(1000 + i)));
    m.manager->RequestStart();
    m.Step(1);
    ASSERT_TRUE(m.manager->HasCaptureDevice());
    m.Step(80, 110); // past the longest capture interval each step
    EXPECT_TRUE(m.script->toCapture[0].empty());

    // A packet is read out as a length byte, two stamp bytes (low byte first, 1001 = 0x03E9) and
    // its voice, here 3 + 4 = 7 bytes. The 10 spare bytes would hold another packet, so the read
    // stops because the ring is empty.
    std::vector<uint8_t> out(32 * 7 + 10);
    ASSERT_EQ(m.manager->ReadCaptured(out.data(), uint32_t(out.size())), 32u * 7u);
    // Packet 0 was overwritten: the first left is packet 1, length 4, stamp 1001.
    EXPECT_EQ(std::vector<uint8_t>(out.begin(), out.begin() + 7), (std::vector<uint8_t>{4, 0xE9, 0x03, 1, 1, 1, 1}));
    // Offset 31 * 7 is the start of the 32nd packet, and + 3 skips its header to the first voice
    // byte.
    EXPECT_EQ(out[31 * 7 + 3], 32) << "the newest last";
    EXPECT_FALSE(m.manager->HasCapturedData());
}

TEST(GSVoiceManager, ReadingCapturedVoiceTakesOnlyWholePackets)
{
    VoiceMachine m({Device(1, OnlineKit::kVoiceCapture, "Mic")});
    m.Prefer(1, 0);
    m.script->toCapture[0] = {Packet(7, 10, 1), Packet(8, 10, 2)};
    m.manager->RequestStart();
    m.Step(20, 110);
    uint8_t out[64] = {};
    // 3 header bytes and 10 of voice make 13. A buffer one byte short gets nothing, and the packet
    // stays in the ring.
    EXPECT_EQ(m.manager->ReadCaptured(out, 12), 0u) << "the first packet needs 13 bytes";
    EXPECT_TRUE(m.manager->HasCapturedData());
    // Two packets need 26 bytes, so 20 yield one and the second is left for the next read.
    EXPECT_EQ(m.manager->ReadCaptured(out, 20), 13u);
    EXPECT_EQ(m.manager->ReadCaptured(out, 64), 13u);
    EXPECT_EQ(out[3], 8);
}

TEST(GSVoiceManager, LoopbackPlaysTheLocalCaptureAsSenderZeroAndReceivedVoiceIsPlayed)
{
    VoiceMachine m({Device(1, OnlineKit::kVoiceCapture, "Mic"), Device(2, OnlineKit::kVoicePlayback, "Speakers")});
    m.Prefer(1, 2);
    m.manager->SetLoopback(true);
    m.script->toCapture[0] = {Packet(5, 6, 77)};
    m.manager->RequestStart();
    m.Step(20, 110);
    // There is one list of played packets for each device, in the order of the device list, so
    // index 1 is the speakers.
    ASSERT_EQ(m.script->played.size(), 2u);
    ASSERT_EQ(m.script->played[1].size(), 1u);
    EXPECT_EQ(m.script->played[1][0].bytes, std::vector<uint8_t>(6, 5));
    EXPECT_EQ(m.script->played[1][0].frameStamp, 77);

    // Two packets back to back: length 2, stamp 9, two bytes, then length 1, stamp 10, one byte.
    // That is 5 + 4 = 9 bytes, all reported as used.
    const std::vector<uint8_t> received = {2, 9, 0, 0xAA, 0xBB, 1, 10, 0, 0xCC};
    EXPECT_EQ(m.manager->QueuePlayback(received.data(), uint32_t(received.size()), 0x42), received.size());
    m.Step(1);
    // The looped back packet is still the first entry, and the two received ones follow it.
    ASSERT_EQ(m.script->played[1].size(), 3u);
    EXPECT_EQ(m.script->played[1][1].bytes, (std::vector<uint8_t>{0xAA, 0xBB}));
    EXPECT_EQ(m.script->played[1][2].frameStamp, 10);
}

TEST(GSVoiceManager, ThePlaybackRingTakesThirtyTwoPacketsAndABrokenPacketEndsTheDelivery)
{
    // No devices and no steps, so nothing drains the ring while it is filled.
    VoiceMachine m({});
    std::vector<uint8_t> many;
    for (int i = 0; i < 40; ++i) many.insert(many.end(), {1, uint8_t(i), 0, uint8_t(i)});
    // Of the 160 bytes offered, 32 packets of 3 + 1 bytes are used. The lower return value tells
    // the caller where to resume.
    EXPECT_EQ(m.manager->QueuePlayback(many.data(), uint32_t(many.size()), 1), 32u * 4u) << "the rest waits";
    m.manager->ResetRings();

    // Unlike a full ring, a broken packet makes the whole delivery count as used, so the caller
    // does not offer it again. In the first case that covers the good packet after the broken one:
    // 4 + 4 + 4 = 12.
    const struct {
        const char* what;
        std::vector<uint8_t> data;
        uint32_t used;
    } cases[] = {
        {"over 128 bytes announced", {1, 0, 0, 9, 129, 0, 0, 1, 1, 0, 0, 2}, 12},
        {"cut short", {1, 0, 0, 9, 5, 0, 0, 1}, 8},
        {"a lone length byte", {1, 0, 0, 9, 1}, 5},
    };
    for (const auto& c : cases) {
        m.manager->ResetRings();
        EXPECT_EQ(m.manager->QueuePlayback(c.data.data(), uint32_t(c.data.size()), 1), c.used) << c.what;
    }
}

TEST(GSVoiceManager, AfterAnUnplugTheMicrophoneWaitsForOneMoreCheckOnceListedAgain)
{
    VoiceMachine m({Device(1, OnlineKit::kVoiceCapture, "Mic")});
    m.Prefer(1, 0);
    m.manager->RequestStart();
    m.Step(1);
    ASSERT_TRUE(m.manager->HasCaptureDevice());
    // The unplug takes effect at once, without a step. The checks below are called directly, so
    // the clock plays no part in the wait.
    m.manager->OnDeviceUnplugged(m.manager->GetCaptureDevice().m_pHandle);
    EXPECT_FALSE(m.manager->HasCaptureDevice());
    m.manager->CheckDevices();
    EXPECT_FALSE(m.manager->HasCaptureDevice()) << "the check that sees it again only counts down";
    m.manager->CheckDevices();
    EXPECT_TRUE(m.manager->HasCaptureDevice());
}
