// Texture files and set descriptions under a data root of the test's own.
#pragma once
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "cmake/TestTempFolder.h"
#include "libs/zunutils/DdsHeader.h"
#include "platform/engine/FilePaths.h"
#include "ui/render/TextureManager.h"

namespace UiTextureTest {

struct DataRoot {
    std::string folder;
    std::string previousRoot = ZUN::GetInstallRoot();
    // Emptied first: files an earlier run of the test wrote are not there for this one.
    explicit DataRoot(const char* sub)
    {
        folder = QelTest::TempFolder() + sub + "/";
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        ZUN::SetInstallRoot(folder.c_str());
        UI::TextureManager::SetRootPath("GfxPak");
    }
    ~DataRoot()
    {
        ZUN::SetInstallRoot(previousRoot.c_str());
        UI::TextureManager::SetRootPath("");
    }
    void Write(const std::string& relative, const std::string& bytes) const
    {
        const std::filesystem::path p = folder + relative;
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << bytes;
    }
    void WriteTexture(const std::string& relative, uint32_t w, uint32_t h) const
    {
        // The header and its 32-bit texels: a texture file is read whole.
        const std::vector<uint8_t> header = DdsHeader::Make(w, h);
        Write(relative, std::string(header.begin(), header.end()) + std::string(size_t(w) * h * 4, '\x40'));
    }
};

} // namespace UiTextureTest
