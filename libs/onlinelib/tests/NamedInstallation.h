// A copy of the sample installation, in the test's own folder, whose database gives online
// names to its rallies ("Sample", "Coast") and their stages ("TestUp", "TestDown", "TestSSS";
// "CoastOpen", "CoastLocked", "CoastSSS"): the names the online stage keys are made of.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "cmake/TestTempFolder.h"

namespace OnlineTest {

// Answers the copy's root, `folder` under the test program's temporary folder.
inline std::string NamedInstallation(const char* folder)
{
    const std::filesystem::path root = QelTest::TempFolder() + folder;
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root);
    std::filesystem::copy(std::string(QEL_SAMPLE_FILES) + "/Data", root / "Data", std::filesystem::copy_options::recursive);
    const auto edit = [&](const char* file, const std::vector<std::pair<std::string, std::string>>& inserts) {
        const std::filesystem::path path = root / "Data" / "DB" / file;
        std::ifstream in(path, std::ios::binary);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        for (const auto& [after, insert] : inserts) {
            const size_t at = text.find(after);
            EXPECT_NE(at, std::string::npos) << after;
            if (at != std::string::npos) text.insert(at + after.size(), insert);
        }
        std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
    };
    edit("DB_Rallies.xml", {{"<Rally Key=\"RALLY_SAMPLE\">", "<GameSpyName>Sample</GameSpyName>"},
                            {"<Rally Key=\"RALLY_SAMPLE_COAST\">", "<GameSpyName>Coast</GameSpyName>"}});
    edit("DB_Tracks.xml", {{"<Track key=\"TRACK_TEST_UP\">", "<GameSpyName>TestUp</GameSpyName>"},
                           {"<Track key=\"TRACK_TEST_DOWN\">", "<GameSpyName>TestDown</GameSpyName>"},
                           {"<Track key=\"TRACK_TEST_SSS\">", "<GameSpyName>TestSSS</GameSpyName>"},
                           {"<Track key=\"TRACK_COAST_OPEN\">", "<GameSpyName>CoastOpen</GameSpyName>"},
                           {"<Track key=\"TRACK_COAST_LOCKED\">", "<GameSpyName>CoastLocked</GameSpyName>"},
                           {"<Track key=\"TRACK_COAST_SSS\">", "<GameSpyName>CoastSSS</GameSpyName>"}});
    return root.string();
}

} // namespace OnlineTest
