// Shared set-up of the camera library tests: a temporary folder of this test process alone, so
// that plain and sanitizer runs side by side never meet, removed when the process ends.
#pragma once
#include <filesystem>
#include <string>

#include "platform/engine/SystemInfo.h"

inline const std::string& TestFolder()
{
    struct Folder {
        Folder()
        {
            root = std::filesystem::temp_directory_path() /
                   ("qel-cameralib-tests-" + std::to_string(ZUN::GetCurrentProcessId()));
            std::filesystem::create_directories(root);
            path = root.string() + "/";
        }
        ~Folder()
        {
            std::error_code ignored;
            std::filesystem::remove_all(root, ignored);
        }
        std::filesystem::path root;
        std::string path;
    };
    static const Folder folder;
    return folder.path;
}
