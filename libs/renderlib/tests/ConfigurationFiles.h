// Files the configuration tests write (world XML, environments, world settings): a folder
// of this run's own, and the XML manager set to parse text files for as long as a test
// holds ConfiguredWorldXml.
#pragma once
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "libs/xmllib/XmlMng.h"
#include "platform/engine/FilePaths.h"
#include "cmake/TestTempFolder.h"

namespace RenderLibTest {

// Test programs of other checkouts may run at the same time.
struct RunFolder {
    std::string path = QelTest::TempFolder() + "renderlib-" + std::to_string(std::random_device{}()) + "/";
    RunFolder() { std::filesystem::create_directories(path); }
    ~RunFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
};

inline const std::string& RunDir()
{
    static const RunFolder folder;
    return folder.path;
}

inline std::string WriteFile(const char* name, const std::string& text)
{
    const std::string path = RunDir() + name;
    FILE* f = std::fopen(path.c_str(), "w");
    std::fputs(text.c_str(), f);
    std::fclose(f);
    return path;
}

} // namespace RenderLibTest

struct ConfiguredWorldXml {
    uint32_t saved = GetXmlManager()->GetOptions();
    ConfiguredWorldXml()
    {
        ZUN::SetInstallRoot("/");
        GetXmlManager()->SetOptions(CXR_AbsXmlMng::kOptionParseXml);
    }
    ~ConfiguredWorldXml()
    {
        GetXmlManager()->SetOptions(saved);
        ZUN::SetInstallRoot(nullptr);
    }
};
