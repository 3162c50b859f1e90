// A scratch data root for one test: a copy of the test data's "Data" folder in a temporary
// folder of its own, with text documents parsed (the game reads binary images).
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "libs/xmllib/XmlMng.h"
#include "platform/engine/FilePaths.h"
#include "cmake/TestTempFolder.h"

namespace PhysicsTest {

namespace fs = std::filesystem;

struct DataRoot {
    DataRoot()
    {
        const ::testing::UnitTest* test = ::testing::UnitTest::GetInstance();
        folder = fs::path(QelTest::TempFolder()) / ("qel_physics_" + std::to_string(test->random_seed()) + "_" +
                                              test->current_test_info()->test_suite_name() + "_" +
                                              test->current_test_info()->name());
        fs::remove_all(folder);
        fs::create_directories(folder);
        fs::copy(fs::path(QEL_TEST_DATA) / "Data", folder / "Data", fs::copy_options::recursive);
        ZUN::SetInstallRoot(folder.string().c_str());
        options = GetXmlManager()->GetOptions();
        GetXmlManager()->SetOptions(CXR_AbsXmlMng::kOptionParseXml);
    }
    ~DataRoot()
    {
        GetXmlManager()->SetOptions(options);
        ZUN::SetInstallRoot(nullptr);
        fs::remove_all(folder);
    }
    DataRoot(const DataRoot&) = delete;
    DataRoot& operator=(const DataRoot&) = delete;
    void Write(const char* name, const std::string& text) const { std::ofstream(folder / name) << text; }

    fs::path folder;
    uint32_t options = 0;
};

} // namespace PhysicsTest
