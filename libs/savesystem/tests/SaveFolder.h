// Test helper: a folder of this test program's own under the system's temporary folder,
// made once per process and removed at exit; each test takes a fresh subfolder of it.
#pragma once
#include <chrono>
#include <filesystem>
#include <random>
#include <string>

namespace SaveSystemTest {

inline const std::filesystem::path& ProcessFolder()
{
    struct Folder {
        std::filesystem::path path;
        Folder()
        {
            std::random_device device;
            const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
            path = std::filesystem::temp_directory_path() /
                   ("savesystem_tests_" + std::to_string(stamp) + "_" + std::to_string(device()));
            std::filesystem::create_directories(path);
        }
        ~Folder()
        {
            std::error_code ignored;
            std::filesystem::remove_all(path, ignored);
        }
    };
    static Folder folder;
    return folder.path;
}

// A new empty subfolder for one test.
inline std::string FreshFolder(const std::string& name)
{
    static int counter = 0;
    const std::filesystem::path p = ProcessFolder() / (name + "_" + std::to_string(counter++));
    std::filesystem::create_directories(p);
    return p.string();
}

} // namespace SaveSystemTest
