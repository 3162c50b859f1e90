// The small installation the sound-script fuzz entries read from: a folder of their own under
// the process's temporary folder, mounted as the installation root, with sound libraries of
// silent samples and the surface groups the scripts name.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "libs/collisionlib/MaterialsCatalog.h"
#include "libs/xmllib/XmlMng.h"
#include "platform/engine/FilePaths.h"
#include "platform/engine/FileSystem.h"
#include "platform/engine/WaveBankFile.h"
#include "cmake/TestTempFolder.h"

namespace AudioFuzz {

// Writes the bytes to the file, making its folders; backslashes in the path (the game's own
// file names) count as folder separators.
inline void WriteFile(std::string path, const void* data, size_t size)
{
    for (char& c : path)
        if (c == '\\') c = '/';
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return;
    if (size) std::fwrite(data, 1, size, f);
    std::fclose(f);
}

// Makes "<temporary folder>/<name>/", mounts it as the installation and lets the XML manager
// parse text XML. Answers the folder, ending in '/'.
inline std::string MountInstallation(const char* name)
{
    const std::string folder = QelTest::TempFolder() + name + "/";
    std::filesystem::create_directories(folder);
    ZUN::SetInstallRoot(folder.c_str());
    ZUN::IFileSystem::MountDefaultFileSystem();
    GetXmlManager()->SetOptions(GetXmlManager()->GetOptions() | CXR_AbsXmlMng::kOptionParseXml);
    return folder;
}

struct Wave {
    const char* name;
    uint32_t rate;
    bool is3D;
};

// Writes "<base>.xwb" and its pack "<base>.xml" under the folder: a tenth of a second of
// silence per wave, in the given category.
inline void WriteLibrary(const std::string& folder, const std::string& base, std::initializer_list<Wave> waves,
                         int category = 4)
{
    std::vector<ZUN::WaveBankFile::SourceEntry> entries;
    std::string pack = "<WavePack>";
    for (const Wave& w : waves) {
        entries.push_back({w.name, w.rate, 1, std::vector<int16_t>(w.rate / 10, 0)});
        pack += std::string("<Wave><szResourceName>") + w.name + "</szResourceName><szFileName>" + w.name +
                ".wav</szFileName><iCategory>" + std::to_string(category) + "</iCategory><bIs3D>" +
                (w.is3D ? "true" : "false") + "</bIs3D></Wave>";
    }
    pack += "</WavePack>";
    std::vector<uint8_t> bank;
    std::string error;
    ZUN::WaveBankFile::Write(entries, bank, error);
    WriteFile(folder + base + ".xwb", bank.data(), bank.size());
    WriteFile(folder + base + ".xml", pack.data(), pack.size());
}

// Puts each material into its group of the catalogue ({group, material} pairs).
inline void AddSurfaceGroups(std::initializer_list<std::pair<const char*, const char*>> groups)
{
    CollisionLib::MaterialsCatalog* catalog = CollisionLib::MaterialsCatalog::GetInstance();
    for (const auto& g : groups) {
        CollisionLib::MaterialEntry* material = catalog->AddMaterial(ZUN::CObjectId(g.second));
        CollisionLib::MaterialGroup* group = catalog->AddGroup(ZUN::CObjectId(g.first));
        if (material && group) group->AddMember(*material);
    }
}

} // namespace AudioFuzz
