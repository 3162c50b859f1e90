// The password workers: the slow check of a login runs on their threads, not on the thread
// that hands it over, and every result wakes the service through its pipe.
#include "platform/onlineservice/PasswordWorkers.h"

#include <gtest/gtest.h>

#include <poll.h>
#include <unistd.h>

#include <filesystem>
#include <map>

#include "cmake/TestTempFolder.h"
#include "platform/onlineservice/AccountStore.h"

using namespace OnlineService;

TEST(PasswordWorkers, ChecksRunOffTheHandingThreadAndEachResultWakesIt)
{
    const std::string path = QelTest::TempFolder() + "workers.db";
    std::filesystem::remove(path);
    AccountStore store;
    std::string error;
    ASSERT_TRUE(store.Open(path, error)) << error;
    int32_t id = 0;
    ASSERT_TRUE(store.AddAccount("driver", "driver@example.org", "s3cret", id, error)) << error;
    AccountStore::Account account;
    ASSERT_EQ(store.FindAccount("driver", account), kLoginOk);

    int wake[2];
    ASSERT_EQ(::pipe(wake), 0);
    PasswordWorkers workers;
    workers.Start(1, wake[1]);
    // Four slow checks handed over at once: handing them over does not wait for them, so
    // they cannot all be done when the last is handed over.
    const char* passwords[] = {"s3cret", "wrong1", "wrong2", "wrong3"};
    for (uint64_t ticket = 1; ticket <= 4; ++ticket)
        workers.Submit({ticket, account, "driver@example.org", passwords[ticket - 1]});
    std::map<uint64_t, int32_t> results;
    for (const PasswordWorkers::Result& r : workers.Take()) results[r.ticket] = r.result;
    EXPECT_LT(results.size(), 4u) << "the checks ran on the thread that handed them over";
    // Each result then comes with a byte on the pipe.
    while (results.size() < 4) {
        pollfd p{wake[0], POLLIN, 0};
        ASSERT_EQ(::poll(&p, 1, 20000), 1) << "no wake for a finished check";
        char byte = 0;
        ASSERT_EQ(::read(wake[0], &byte, 1), 1);
        for (const PasswordWorkers::Result& r : workers.Take()) results[r.ticket] = r.result;
    }
    workers.Stop();
    ::close(wake[0]);
    ::close(wake[1]);
    EXPECT_EQ(results[1], kLoginOk);
    for (uint64_t ticket = 2; ticket <= 4; ++ticket) EXPECT_EQ(results[ticket], kLoginBadPassword) << ticket;
}
