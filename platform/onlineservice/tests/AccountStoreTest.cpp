// The service's accounts: what a login answers, and what the database file keeps.
#include "platform/onlineservice/AccountStore.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "cmake/TestTempFolder.h"

using namespace OnlineService;

namespace {

std::string FreshDatabase(const char* name)
{
    const std::string path = QelTest::TempFolder() + name;
    std::filesystem::remove(path);
    return path;
}

} // namespace

TEST(AccountStore, EveryFailedLoginAnswersTheSameCode)
{
    AccountStore store;
    std::string error;
    ASSERT_TRUE(store.Open(FreshDatabase("answers.db"), error)) << error;
    int32_t id = 0;
    ASSERT_TRUE(store.AddAccount("driver", "driver@example.org", "s3cret", id, error)) << error;
    EXPECT_GE(id, 1);
    struct Case {
        const char* nick;
        const char* email;
        const char* password;
        int32_t result;
    } cases[] = {
        {"driver", "driver@example.org", "s3cret", kLoginOk},
        {"Driver", "driver@example.org", "s3cret", kLoginBadPassword},
        {"driver' OR '1'='1", "driver@example.org", "s3cret", kLoginBadPassword},
        {"driver", "other@example.org", "s3cret", kLoginBadPassword},
        {"driver", "driver@example.org", "s3cre", kLoginBadPassword},
        {"driver", "driver@example.org", "", kLoginBadPassword},
    };
    for (const Case& c : cases) {
        int32_t got = 0;
        EXPECT_EQ(store.CheckLogin(c.nick, c.email, c.password, got), c.result) << c.nick << " " << c.email;
        EXPECT_EQ(got, c.result == kLoginOk ? id : 0);
    }
}

// A refused login hashes a password whatever was wrong, so that its time does not tell an
// unknown nick or a wrong e-mail from a wrong password.
TEST(AccountStore, EveryFailedLoginHashesAPassword)
{
    AccountStore store;
    std::string error;
    ASSERT_TRUE(store.Open(FreshDatabase("timing.db"), error)) << error;
    int32_t id = 0;
    ASSERT_TRUE(store.AddAccount("driver", "driver@example.org", "s3cret", id, error)) << error;
    // The hash runs on the calling thread, so its cost shows in this thread's CPU time, which
    // the machine's load does not stretch as it does the wall clock.
    const auto threadSeconds = [] {
        timespec now{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
        return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
    };
    const auto timed = [&](const char* nick, const char* email) {
        const double start = threadSeconds();
        int32_t got = 0;
        EXPECT_EQ(store.CheckLogin(nick, email, "wrong", got), kLoginBadPassword) << nick;
        return threadSeconds() - start;
    };
    // The quickest of a few checks that hash for certain.
    auto hashed = timed("driver", "driver@example.org");
    for (int i = 0; i < 2; ++i) hashed = std::min(hashed, timed("driver", "driver@example.org"));
    EXPECT_GE(timed("nobody", "driver@example.org"), hashed / 4) << "an unknown nick";
    EXPECT_GE(timed("driver", "other@example.org"), hashed / 4) << "a wrong e-mail";
}

TEST(AccountStore, TheFileIsTheOwnersAndHoldsNoPassword)
{
    const std::string path = FreshDatabase("file.db");
    {
        AccountStore store;
        std::string error;
        ASSERT_TRUE(store.Open(path, error)) << error;
        int32_t id = 0;
        ASSERT_TRUE(store.AddAccount("navigator", "nav@example.org", "PlainWord42", id, error)) << error;
        int32_t again = 0;
        EXPECT_FALSE(store.AddAccount("navigator", "x@example.org", "other", again, error));
        EXPECT_NE(error.find("taken"), std::string::npos) << error;
    }
    struct stat info{};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(bytes.find("PlainWord42"), std::string::npos);
    EXPECT_NE(bytes.find("$y$"), std::string::npos); // the yescrypt hash is what is kept

    // Reopened, the account still logs in.
    AccountStore reopened;
    std::string error;
    ASSERT_TRUE(reopened.Open(path, error)) << error;
    int32_t id = 0;
    EXPECT_EQ(reopened.CheckLogin("navigator", "nav@example.org", "PlainWord42", id), kLoginOk);
}

TEST(AccountStore, RefusesEmptyOrOverlongTexts)
{
    AccountStore store;
    std::string error;
    ASSERT_TRUE(store.Open(FreshDatabase("texts.db"), error)) << error;
    int32_t id = 0;
    EXPECT_FALSE(store.AddAccount("", "a@b", "pw", id, error));
    EXPECT_FALSE(store.AddAccount(std::string(31, 'n'), "a@b", "pw", id, error));
    EXPECT_FALSE(store.AddAccount("n", "a@b", "", id, error));
    EXPECT_TRUE(store.AddAccount(std::string(30, 'n'), std::string(50, 'e'), std::string(30, 'p'), id, error)) << error;
}
