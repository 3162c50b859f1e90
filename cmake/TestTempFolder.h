// The temporary folder of one run of a test program, benchmark or fuzz replay: made on
// first use under the system's temporary folder with a name no other process holds, and
// removed with everything in it when the process ends. Runs side by side (the plain and the
// sanitizer builds, two checkouts) then never meet in each other's files.
#pragma once
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <system_error>

namespace QelTest {

// The folder, its path ending in '/'. Aborts when no folder can be made: a test program
// without a place of its own would only fail later in confusing ways.
inline const std::string& TempFolder()
{
    // Kept for the exit handler, which runs after the program's static objects are gone.
    static const std::string* const s_folder = [] {
        namespace fs = std::filesystem;
        std::error_code error;
        fs::path base = fs::temp_directory_path(error);
        if (error) base = "/tmp";
        std::random_device random;
        for (int attempt = 0; attempt < 64; ++attempt) {
            const fs::path folder = base / ("qel-" + std::to_string(random()) + "-" + std::to_string(random()));
            // Creating it is the claim: a folder that is there already belongs to another run.
            if (!fs::create_directory(folder, error) || error) continue;
            auto* path = new std::string(folder.string() + "/");
            std::atexit([] {
                std::error_code ignored;
                std::filesystem::remove_all(*s_folder, ignored);
            });
            return path;
        }
        std::abort();
    }();
    return *s_folder;
}

} // namespace QelTest
