// The folder this test program writes its files in: made once per process under the
// system's temporary folder, so that programs running side by side (plain and sanitizer
// builds, other people's runs) never meet, and removed with everything in it at exit.
#pragma once
#include <filesystem>
#include <random>
#include <string>
#include <system_error>

namespace RaceTest {

class TestFolder {
public:
    // The folder's path with a trailing '/'.
    static const std::string& Path()
    {
        static TestFolder s_folder;
        return s_folder.m_path;
    }

private:
    TestFolder()
    {
        std::random_device entropy;
        const std::filesystem::path base = std::filesystem::temp_directory_path();
        for (int attempt = 0; attempt < 100; ++attempt) {
            const std::filesystem::path dir = base / ("gamelib_tests." + std::to_string(entropy()));
            std::error_code error;
            if (std::filesystem::create_directory(dir, error)) {
                m_dir = dir;
                m_path = dir.string() + "/";
                return;
            }
        }
    }
    ~TestFolder()
    {
        std::error_code error;
        if (!m_dir.empty()) std::filesystem::remove_all(m_dir, error);
    }
    std::filesystem::path m_dir;
    std::string m_path;
};

} // namespace RaceTest
