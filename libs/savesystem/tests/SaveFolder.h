// Test helper: a fresh subfolder of this test program's own temporary folder for one test.
#pragma once
#include <filesystem>
#include <string>

#include "cmake/TestTempFolder.h"

namespace SaveSystemTest {

inline std::string FreshFolder(const std::string& name)
{
    static int counter = 0;
    const std::filesystem::path p = QelTest::TempFolder() + name + "_" + std::to_string(counter++);
    std::filesystem::create_directories(p);
    return p.string();
}

} // namespace SaveSystemTest
