// The single-instance lock and starting programs without a shell.
#include "platform/engine/InstanceLock.h"
#include "platform/engine/ProgramStart.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>
#include "cmake/TestTempFolder.h"

namespace fs = std::filesystem;

namespace {

std::string ScratchFolder()
{
    std::string pattern = (fs::path(QelTest::TempFolder()) / "desktop-XXXXXX").string();
    return ::mkdtemp(pattern.data()) ? pattern : std::string();
}

} // namespace

TEST(InstanceLock, OneHolderAtATime)
{
    const std::string folder = ScratchFolder();
    ASSERT_FALSE(folder.empty());
    const std::string path = folder + "/QEL.lock";
    ZUN::InstanceLock first, second;
    ASSERT_EQ(first.Claim(path, nullptr), ZUN::InstanceLock::Result::Claimed);
    EXPECT_EQ(first.Claim(path, nullptr), ZUN::InstanceLock::Result::Claimed) << "its own claim again";
    EXPECT_EQ(second.Claim(path, nullptr), ZUN::InstanceLock::Result::HeldElsewhere);
    EXPECT_FALSE(second.IsHeld());
    EXPECT_EQ(fs::status(path).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
    first.Release();
    EXPECT_EQ(second.Claim(path, nullptr), ZUN::InstanceLock::Result::Claimed);

    std::string error;
    ZUN::InstanceLock nowhere;
    EXPECT_EQ(nowhere.Claim(folder + "/missing/QEL.lock", &error), ZUN::InstanceLock::Result::Failed);
    EXPECT_NE(error.find("missing"), std::string::npos) << error;
    fs::remove_all(folder);
}

// A holder asked about another file answers for that file, not for the one it holds.
TEST(InstanceLock, AClaimOnAnotherFileIsJudgedByThatFile)
{
    const std::string folder = ScratchFolder();
    ASSERT_FALSE(folder.empty());
    const std::string a = folder + "/A.lock", b = folder + "/B.lock";
    ZUN::InstanceLock mover, otherOfB, otherOfA;
    ASSERT_EQ(mover.Claim(a, nullptr), ZUN::InstanceLock::Result::Claimed);
    ASSERT_EQ(otherOfB.Claim(b, nullptr), ZUN::InstanceLock::Result::Claimed);
    EXPECT_EQ(mover.Claim(b, nullptr), ZUN::InstanceLock::Result::HeldElsewhere);
    EXPECT_EQ(otherOfA.Claim(a, nullptr), ZUN::InstanceLock::Result::HeldElsewhere) << "A stays held";

    otherOfB.Release();
    EXPECT_EQ(mover.Claim(b, nullptr), ZUN::InstanceLock::Result::Claimed);
    EXPECT_EQ(otherOfB.Claim(b, nullptr), ZUN::InstanceLock::Result::HeldElsewhere);
    EXPECT_EQ(otherOfA.Claim(a, nullptr), ZUN::InstanceLock::Result::Claimed) << "A was given up for B";
    fs::remove_all(folder);
}

TEST(ProgramStart, ArgumentsReachTheProgramAsTheyStand)
{
    const std::string folder = ScratchFolder();
    ASSERT_FALSE(folder.empty());
    // No shell sees the argument: its quote, semicolon and space reach touch as one name.
    const std::string odd = folder + "/a b;'c";
    std::string error;
    ASSERT_TRUE(ZUN::StartDetachedProgram("touch", {odd}, &error)) << error;
    // The detached program runs in its own time: its file is waited for as long as only a
    // hang would take (the two seconds this waited are within reach of a busy machine's
    // start of a program).
    for (int i = 0; i < 12000 && !fs::exists(odd); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_TRUE(fs::exists(odd));
    EXPECT_FALSE(fs::exists(folder + "/a"));

    EXPECT_FALSE(ZUN::StartDetachedProgram("qel-no-such-program", {}, &error));
    EXPECT_NE(error.find("qel-no-such-program"), std::string::npos) << error;
    EXPECT_FALSE(ZUN::StartDetachedProgram("", {}, &error));
    fs::remove_all(folder);
}
