// Shared by the kit's tests against the local online service: the service on a free
// loopback port, its database in the test's own temporary folder with two accounts, and the
// wait that steps a kit until something has happened.
#pragma once
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <thread>

#include "cmake/TestTempFolder.h"
#include "platform/onlineservice/AccountStore.h"
#include "platform/onlineservice/OnlineService.h"

namespace kittest {

// Calls step until done answers true, for at most 20 seconds: long enough for a loaded
// machine, never a hang.
template <typename Step, typename Done>
bool Until(Step step, Done done, std::chrono::milliseconds pause = std::chrono::milliseconds(2))
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < deadline) {
        step();
        if (done()) return true;
        std::this_thread::sleep_for(pause);
    }
    return false;
}

class ServiceWithAccounts : public ::testing::Test {
protected:
    // Starts the service with `settings`, its database (named after the test, with
    // `prefix`) holding the accounts "host" and "guest".
    void StartService(const std::string& prefix, OnlineService::OnlineService::Settings settings)
    {
        const std::string db =
            QelTest::TempFolder() + prefix + ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".db";
        std::filesystem::remove(db);
        {
            OnlineService::AccountStore store;
            std::string error;
            ASSERT_TRUE(store.Open(db, error)) << error;
            ASSERT_TRUE(store.AddAccount("host", "host@example.org", "hostpw", m_hostId, error)) << error;
            ASSERT_TRUE(store.AddAccount("guest", "guest@example.org", "guestpw", m_guestId, error)) << error;
        }
        settings.databasePath = db;
        std::string error;
        ASSERT_TRUE(m_service.Start(settings, error)) << error;
    }

    OnlineService::OnlineService m_service;
    int32_t m_hostId = 0;
    int32_t m_guestId = 0;
};

} // namespace kittest
