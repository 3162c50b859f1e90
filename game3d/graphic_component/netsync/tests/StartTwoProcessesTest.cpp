// One machine of an online race's start in a process of its own. The two-process check
// (StartTwoProcesses.sh) runs this program twice at once, as the host and as the joiner,
// with QEL_START_ROLE ("host" or "join") and QEL_START_DIR (where the host leaves its port)
// set; each prints the start time the handshake agreed and when its count-down began, on
// the machine's steady clock, which both processes share. Without them it is skipped.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "StartLoopbackSupport.h"

using namespace startloop;

namespace {

// Steps the transport until the other machine's connection stands; false after 10 s.
bool WaitForPeer(LoopbackMachine& machine, uint64_t peer)
{
    for (int i = 0; i < 500; ++i) {
        machine.transport.Update();
        machine.transport.Flush();
        if (machine.transport.GetConnectionState(peer, nullptr) == NET::AbstractNetConnection::kConnected) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

} // namespace

TEST(StartTwoProcesses, OneMachinePassesTheHandshakeWithTheOtherProcess)
{
    const char* role = std::getenv("QEL_START_ROLE");
    const char* dir = std::getenv("QEL_START_DIR");
    if (!role || !dir) GTEST_SKIP() << "one side of the two-process check, run by StartTwoProcesses.sh";
    const bool host = std::string(role) == "host";
    const std::string portFile = std::string(dir) + "/port";

    LoopbackPool pool;
    LoopbackMachine machine(host ? 0 : 1);
    if (host) {
        // Written whole, then renamed: the joiner never reads half a port.
        std::ofstream(portFile + ".part") << machine.transport.GetLocalAddress().GetPort() << "\n";
        std::filesystem::rename(portFile + ".part", portFile);
        ASSERT_TRUE(WaitForPeer(machine, PlayerId(1))) << "the joiner never connected";
    } else {
        unsigned port = 0;
        for (int i = 0; i < 500 && !port; ++i) {
            std::ifstream(portFile) >> port;
            if (!port) std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        ASSERT_NE(port, 0u) << "the host left no port in " << portFile;
        NET::UGNetAddress hostAddress(kLoopbackIp, uint16_t(port));
        hostAddress.SetPeerId(PlayerId(0));
        ASSERT_EQ(machine.transport.Connect(hostAddress, nullptr, NET::UGNetworkManager::kConnectDirect), 2);
        ASSERT_TRUE(WaitForPeer(machine, PlayerId(0))) << "no connection to the host";
    }
    machine.SetUpRace();

    // Real frames of 40 ms until this machine's count-down begins (20 s at the most). The
    // clock's reading as each frame begins: the frame before the one that began the count-down
    // had not yet reached the start, however long a busy machine's frames take.
    uint64_t frameBegan = 0, previousFrameBegan = 0;
    for (int frame = 0; frame < 500 && !machine.events.startedAt; ++frame) {
        previousFrameBegan = frameBegan;
        frameBegan = PerformanceClock::NowMicroseconds() / 1000;
        machine.race.AdjustTimeStep(kLoopbackStep);
        machine.transport.Update();
        machine.transport.Flush();
        std::this_thread::sleep_for(std::chrono::milliseconds(40));
    }
    ASSERT_NE(machine.events.startedAt, 0u) << "handshake state " << machine.sync->GetState();
    EXPECT_FALSE(machine.sync->IsLateStart());
    std::printf("start time %u\nstarted at %llu\nframe before at %llu\n", machine.sync->GetStartTime(),
                static_cast<unsigned long long>(machine.events.startedAt),
                static_cast<unsigned long long>(previousFrameBegan));
    // The host stays a little longer, so that what the joiner still needs reaches it.
    for (int frame = 0; host && frame < 25; ++frame) {
        machine.transport.Update();
        machine.transport.Flush();
        std::this_thread::sleep_for(std::chrono::milliseconds(40));
    }
}
