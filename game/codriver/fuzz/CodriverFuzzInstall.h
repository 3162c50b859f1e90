// The folder the co-driver's fuzz entries write their input to: mounted as the installation,
// with text XML parsed, so the readers open the bytes the way the game opens its files.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include "libs/xmllib/XmlMng.h"
#include "platform/engine/FilePaths.h"
#include "platform/engine/FileSystem.h"
#include "cmake/TestTempFolder.h"

namespace CodriverFuzz {

// Mounts "<temporary folder>/<name>/" once and answers the path of the input file in it.
inline std::string InputFile(const char* name)
{
    const std::string folder = QelTest::TempFolder() + name + "/";
    std::filesystem::create_directories(folder);
    ZUN::SetInstallRoot(folder.c_str());
    ZUN::IFileSystem::MountDefaultFileSystem();
    GetXmlManager()->SetOptions(GetXmlManager()->GetOptions() | CXR_AbsXmlMng::kOptionParseXml);
    return folder + "input.xml";
}

inline void Write(const std::string& path, const uint8_t* data, size_t size)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return;
    if (size) std::fwrite(data, 1, size, f);
    std::fclose(f);
}

} // namespace CodriverFuzz
