// The olservice program as a game machine meets it: an account added with the password
// on standard input, the service started on a free port in this test's temporary folder,
// a login through the kit's connection, and the end on a terminate request.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <thread>

#include "cmake/TestTempFolder.h"
#include "platform/onlinekit/ServiceConnection.h"
#include "platform/onlinekit/tests/ProgramTestSupport.h"
#include "platform/onlineservice/AccountStore.h"

using namespace programtest;

namespace {

// Each option refused: the service says why and ends with 2 before it serves.
void ExpectEachRefused(const std::string& db, std::initializer_list<const char*> options)
{
    // ASSERT_GT leaves only this helper, not the test that called it, so a failed start ends the
    // run through the list but the caller carries on.
    for (const char* bad : options) {
        Child refused = Start({"serve", db, "--port=0", bad});
        // Start leaves pid at -1 when a pipe or the fork fails. That value must not reach Wait or
        // kill, where -1 stands for a whole group of processes and not for one child.
        ASSERT_GT(refused.pid, 0);
        ::close(refused.in);
        // Status 2 is told apart from the others Wait can give: 1 for a refused address or
        // statistics folder, 127 when the program could not be run, -2 for an end by signal and -1
        // when it was still running after ten seconds. A bad option taken as good would start
        // serving and show up as -1. The output pipe stays open until then, so a message from the
        // child still has a reader.
        EXPECT_EQ(Wait(refused.pid, 10000), 2) << bad;
        ::close(refused.out);
    }
}

// A fresh store at `db` holding the one account the tests log in with.
void MakeNavigatorStore(const std::string& db)
{
    std::filesystem::remove(db);
    // The store is a local object, so this process has let go of it before the caller starts a
    // service on the same path.
    OnlineService::AccountStore store;
    std::string error;
    int32_t id = 0;
    // A failure here returns from the helper alone, which is why each caller checks
    // HasFatalFailure() right after the call.
    ASSERT_TRUE(store.Open(db, error)) << error;
    ASSERT_TRUE(store.AddAccount("navigator", "navigator@example.org", "roadbook", id, error)) << error;
}

} // namespace

// Two processes in turn work on one database file: the first adds the account and ends, the second
// reads it and serves. The login at the end proves that what the first wrote is what the second
// checks against.
TEST(OlServiceProgram, AddsAnAccountServesALoginAndEndsWhenAsked)
{
    const std::string db = QelTest::TempFolder() + "program.db";
    std::filesystem::remove(db); // a fresh store: an earlier run's account is not there
    Child add = Start({"add-account", db, "codriver", "codriver@example.org"});
    ASSERT_GT(add.pid, 0);
    // The newline ends the line the program reads and is not part of the password: the login below
    // sends "pacenotes" without it and is let in.
    const std::string password = "pacenotes\n";
    // Ten bytes fit a pipe's buffer at once, so a single write must take them all.
    ASSERT_EQ(::write(add.in, password.data(), password.size()), ssize_t(password.size()));
    ::close(add.in);
    const std::string said = ReadLine(add.out, 10000);
    ::close(add.out);
    // The account is in the file only once this program has ended, so the wait comes before the
    // file is examined and before the service opens it.
    EXPECT_EQ(Wait(add.pid, 10000), 0);
    EXPECT_NE(said.find("codriver"), std::string::npos) << said;
    EXPECT_EQ(said.find("pacenotes"), std::string::npos) << said; // the password is never repeated
    struct stat info{};
    ASSERT_EQ(::stat(db.c_str(), &info), 0);
    // The mask drops the file type bits and keeps the permissions: read and write for the owner,
    // nothing for group or others.
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    // Port 0 lets the system pick a free port, so test runs do not collide. The real number is
    // known only from the line the service prints.
    Child serve = Start({"serve", db, "--port=0", "--availability=1"});
    ASSERT_GT(serve.pid, 0);
    // The line is also the sign that the service is ready; connecting before it has been read
    // would race with the start.
    const std::string line = ReadLine(serve.out, 10000);
    const size_t at = line.find("listening on 127.0.0.1:");
    ASSERT_NE(at, std::string::npos) << line;
    const int port = std::atoi(line.c_str() + at + 23);
    ASSERT_GT(port, 0);

    ::OnlineKit::ServiceConnection c;
    std::string error;
    // The address is a plain number with the first octet in the highest byte: 0x7F000001 is
    // 127.0.0.1.
    ASSERT_TRUE(c.Connect(0x7F000001, uint16_t(port), 5000, error)) << error;
    // The id ties the answer to its request: Send writes it into the frame, and WaitFor and Take
    // look for the same one.
    const uint32_t id = c.NextRequestId();
    ASSERT_TRUE(c.Send(OnlineService::FrameWriter(OnlineService::FrameKind::PresenceConnect, id)
                           .Text("codriver").Text("codriver@example.org").Text("pacenotes").Finish(), error));
    ASSERT_TRUE(c.WaitFor(id, OnlineService::FrameKind::ConnectReply, 5000, error)) << error;
    ::OnlineKit::KitReply reply;
    ASSERT_TRUE(c.Take(id, reply));
    EXPECT_EQ(reply.result, 0);
    EXPECT_GT(reply.profileId, 0);

    ::kill(serve.pid, SIGTERM);
    // A process that SIGTERM simply kills would make Wait return -2, so 0 shows that the service
    // caught the signal and ended by itself.
    EXPECT_EQ(Wait(serve.pid, 10000), 0);
    ::close(serve.in);
    ::close(serve.out);
}

TEST(OlServiceProgram, RefusesAnAddressOffThisMachine)
{
    ::setenv("QEL_ONLINE_SERVICE", "192.168.1.2:29100", 1);
    // The child has its own copy of the environment as soon as Start returns, so the variable can
    // be removed at once. That happens before the first assertion, so a failure here cannot leave
    // it set for the next test.
    Child serve = Start({"serve", QelTest::TempFolder() + "refused.db"});
    ::unsetenv("QEL_ONLINE_SERVICE");
    ASSERT_GT(serve.pid, 0);
    ::close(serve.in);
    // The command line itself is well formed, hence 1 and not the 2 of a bad option.
    EXPECT_EQ(Wait(serve.pid, 10000), 1);
    ::close(serve.out);
}

TEST(OlServiceProgram, ServesWithTheInstallationsStatisticsAndRefusesAnInstallationWithout)
{
    const std::string db = QelTest::TempFolder() + "statistics.db";
    // The test's temporary folder stands in for an installation that lacks the description.
    Child missing = Start({"serve", db, "--port=0", "--statistics=" + QelTest::TempFolder()});
    ASSERT_GT(missing.pid, 0);
    ::close(missing.in);
    EXPECT_EQ(Wait(missing.pid, 10000), 1) << "no statistics description there";
    ::close(missing.out);

    // One side of the + has to be a std::string, because two character pointers cannot be joined.
    Child serve = Start({"serve", db, "--port=0", std::string("--statistics=") + QEL_SAMPLE_FILES});
    ASSERT_GT(serve.pid, 0);
    const std::string line = ReadLine(serve.out, 10000);
    EXPECT_NE(line.find("listening on 127.0.0.1:"), std::string::npos) << line;
    ::kill(serve.pid, SIGTERM);
    EXPECT_EQ(Wait(serve.pid, 10000), 0);
    ::close(serve.in);
    ::close(serve.out);
}

TEST(OlServiceProgram, RecordLimitsComeFromTheCommandLineAndBadOnesAreRefused)
{
    // In turn: no value at all, a negative limit, a limit with an empty table name, and a table
    // whose limit is not a number.
    ExpectEachRefused(QelTest::TempFolder() + "limits-refused.db",
                      {"--record-limit=", "--record-limit=-1", "--record-limit=:4", "--record-limit=Photos:x"});
    const std::string db = QelTest::TempFolder() + "limits.db";
    MakeNavigatorStore(db);
    if (HasFatalFailure()) return;
    // The option comes in two forms: "Photos:3" sets the limit of one table, while a bare 7 holds
    // for tables without one of their own. The bare form comes last and still leaves Photos at 3.
    Child serve = Start({"serve", db, "--port=0", "--record-limit=Photos:3", "--record-limit=7"});
    ASSERT_GT(serve.pid, 0);
    const std::string line = ReadLine(serve.out, 10000);
    const size_t at = line.find("listening on 127.0.0.1:");
    ASSERT_NE(at, std::string::npos) << line;
    ::OnlineKit::ServiceConnection c;
    std::string error;
    ASSERT_TRUE(c.Connect(0x7F000001, uint16_t(std::atoi(line.c_str() + at + 23)), 5000, error)) << error;
    uint32_t id = c.NextRequestId();
    ASSERT_TRUE(c.Send(OnlineService::FrameWriter(OnlineService::FrameKind::PresenceConnect, id)
                           .Text("navigator").Text("navigator@example.org").Text("roadbook").Finish(), error));
    ASSERT_TRUE(c.WaitFor(id, OnlineService::FrameKind::ConnectReply, 5000, error)) << error;
    ::OnlineKit::KitReply reply;
    ASSERT_TRUE(c.Take(id, reply));
    ASSERT_EQ(reply.result, 0);
    // The first element spells out the pair type and the second, a bare braced pair, takes the
    // same one. Gamernames is not named on the command line, so it must get the general 7.
    for (const auto& [table, limit] : {std::pair<const char*, int32_t>{"Photos", 3}, {"Gamernames", 7}}) {
        id = c.NextRequestId();
        ASSERT_TRUE(c.Send(OnlineService::FrameWriter(OnlineService::FrameKind::RecordLimit, id).Text(table).Finish(), error));
        ASSERT_TRUE(c.WaitFor(id, OnlineService::FrameKind::RecordReply, 5000, error)) << error;
        ASSERT_TRUE(c.Take(id, reply));
        EXPECT_EQ(reply.result, 0);
        // The reply carries the limit in its first number.
        EXPECT_EQ(reply.first, limit) << table;
        EXPECT_EQ(reply.second, 0);
    }
    ::kill(serve.pid, SIGTERM);
    EXPECT_EQ(Wait(serve.pid, 10000), 0);
    ::close(serve.in);
    ::close(serve.out);
}

TEST(OlServiceProgram, LoginFailuresOnPurposeComeFromTheCommandLineAndBadOnesAreRefused)
{
    // A refusal needs a count, and both 0 and 1000001 lie outside its range; the reason after the
    // colon may be left out, but not be empty or unknown. A drop needs a table name without spaces
    // and a plain number: -1, 600001 and "1s" are all turned away.
    ExpectEachRefused(QelTest::TempFolder() + "failures-refused.db",
                      {"--refuse-login=", "--refuse-login=0", "--refuse-login=x", "--refuse-login=2:typo",
                            "--refuse-login=1:", "--refuse-login=1000001", "--drop-login=", "--drop-login=Photos",
                            "--drop-login=:100", "--drop-login=Photos:", "--drop-login=Photos:-1",
                            "--drop-login=Photos:600001", "--drop-login=My Photos:10", "--drop-login=Photos:1s"});
    const std::string db = QelTest::TempFolder() + "failures.db";
    MakeNavigatorStore(db);
    if (HasFatalFailure()) return;
    // The first login refused as the option says, the second let in; the client that asks of
    // "Photos" then loses its connection.
    Child serve = Start({"serve", db, "--port=0", "--refuse-login=1:email", "--drop-login=Photos:0"});
    ASSERT_GT(serve.pid, 0);
    const std::string line = ReadLine(serve.out, 10000);
    const size_t at = line.find("listening on 127.0.0.1:");
    ASSERT_NE(at, std::string::npos) << line;
    ::OnlineKit::ServiceConnection c;
    std::string error;
    ASSERT_TRUE(c.Connect(0x7F000001, uint16_t(std::atoi(line.c_str() + at + 23)), 5000, error)) << error;
    ::OnlineKit::KitReply reply;
    // Both rounds send the same correct details over one connection. The first answer is therefore
    // the option's doing, and it must leave the connection open for the second.
    for (int32_t expected : {OnlineService::kLoginBadEmail, OnlineService::kLoginOk}) {
        const uint32_t id = c.NextRequestId();
        ASSERT_TRUE(c.Send(OnlineService::FrameWriter(OnlineService::FrameKind::PresenceConnect, id)
                               .Text("navigator").Text("navigator@example.org").Text("roadbook").Finish(), error));
        ASSERT_TRUE(c.WaitFor(id, OnlineService::FrameKind::ConnectReply, 5000, error)) << error;
        ASSERT_TRUE(c.Take(id, reply));
        EXPECT_EQ(reply.result, expected);
    }
    const uint32_t id = c.NextRequestId();
    ASSERT_TRUE(c.Send(OnlineService::FrameWriter(OnlineService::FrameKind::RecordLimit, id).Text("Photos").Finish(), error));
    // The answer still has to arrive although the delay is 0: the drop follows the reply and does
    // not replace it.
    ASSERT_TRUE(c.WaitFor(id, OnlineService::FrameKind::RecordReply, 5000, error)) << error;
    ASSERT_TRUE(c.Take(id, reply));
    EXPECT_EQ(reply.result, 0);
    bool open = true;
    // Receive returns false once the connection is gone. A hundred rounds of up to 50 ms bound the
    // wait to about five seconds.
    for (int i = 0; i < 100 && open; ++i) open = c.Receive(50, error);
    EXPECT_FALSE(open) << "the connection outlived the drop";
    ::kill(serve.pid, SIGTERM);
    EXPECT_EQ(Wait(serve.pid, 10000), 0);
    ::close(serve.in);
    ::close(serve.out);
}

TEST(OlServiceProgram, AHeldSearchAndListedMatchesTakeTheirValuesFromTheCommandLineAndBadOnesAreRefused)
{
    // Both options need a value, so the bare names are refused too. The numbers just outside each
    // range are here, -1 and 600001 for the hold, 0 and 100 for the matches; the loop below takes
    // the edges just inside.
    ExpectEachRefused(QelTest::TempFolder() + "hold-refused.db",
                      {"--hold-search", "--hold-search=", "--hold-search=-1", "--hold-search=600001",
                       "--hold-search=2s", "--hold-search=1.5", "--hold-search=x", "--list-matches",
                       "--list-matches=", "--list-matches=0", "--list-matches=100", "--list-matches=-3",
                       "--list-matches=ten"});
    const std::string db = QelTest::TempFolder() + "hold.db";
    MakeNavigatorStore(db);
    if (HasFatalFailure()) return;
    // Each value gets a service of its own, one after the other on the same store; the previous
    // one has ended before the next opens the file.
    for (const char* good : {"--hold-search=0", "--hold-search=600000", "--list-matches=1", "--list-matches=99"}) {
        Child serve = Start({"serve", db, "--port=0", good});
        ASSERT_GT(serve.pid, 0) << good;
        const std::string line = ReadLine(serve.out, 10000);
        // EXPECT and not ASSERT, so that a wrong line still lets the loop end this service and
        // close its pipes.
        EXPECT_NE(line.find("listening on 127.0.0.1:"), std::string::npos) << good << ": " << line;
        ::kill(serve.pid, SIGTERM);
        EXPECT_EQ(Wait(serve.pid, 10000), 0) << good;
        ::close(serve.in);
        ::close(serve.out);
    }
}

TEST(OlServiceProgram, DroppedLinesOnPurposeTakeTheirDelaysFromTheCommandLineAndBadOnesAreRefused)
{
    // A host drop takes only a delay, a report drop a name and a delay with neither left out.
    // --drop-search is a plain switch, so giving it any value, even 1, is refused.
    ExpectEachRefused(QelTest::TempFolder() + "drops-refused.db",
                      {"--drop-host=", "--drop-host=-1", "--drop-host=600001", "--drop-host=2s", "--drop-report=",
                       "--drop-report=100", "--drop-report=:100", "--drop-report=guest:", "--drop-report=guest:-1",
                       "--drop-report=guest:600001", "--drop-report=guest:x", "--drop-report=guest:1.5",
                       "--drop-search=1"});
    const std::string db = QelTest::TempFolder() + "drops.db";
    MakeNavigatorStore(db);
    if (HasFatalFailure()) return;
    // The good values are taken: the service serves with them.
    Child serve = Start({"serve", db, "--port=0", "--drop-host=600000", "--drop-report=navigator:0", "--drop-search"});
    ASSERT_GT(serve.pid, 0);
    const std::string line = ReadLine(serve.out, 10000);
    EXPECT_NE(line.find("listening on 127.0.0.1:"), std::string::npos) << line;
    ::kill(serve.pid, SIGTERM);
    // The options are only parsed and accepted here; no client connects, so no drop takes place.
    EXPECT_EQ(Wait(serve.pid, 10000), 0);
    ::close(serve.in);
    ::close(serve.out);
}
