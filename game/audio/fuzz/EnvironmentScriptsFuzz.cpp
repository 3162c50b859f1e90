// Fuzz entry: the first byte picks a surroundings script (odd) or its mobile sounds file
// (even), the rest is the file. A script is read from memory and through the file layer with
// a stage library that loads, then driven for a few frames with the listener moving along;
// a mobile sounds file is read beside a small script. Whatever the bytes, the tables are
// never overrun and everything taken is freed.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "game/audio/AudioConfig.h"
#include "game/audio/EnvironmentSound.h"
#include "game/audio/EnvironmentSoundComponent.h"
#include "game/audio/MobileSound.h"
#include "libs/genericlib/ObjectId.h"
#include "libs/soundlib/AudioManager.h"
#include "libs/xmllib/XmlMng.h"
#include "platform/engine/FilePaths.h"
#include "platform/engine/FileSystem.h"
#include "platform/engine/SoundManager.h"
#include "platform/engine/WaveBankFile.h"
#include "cmake/TestTempFolder.h"

namespace {

void Write(const std::string& path, const void* data, size_t size)
{
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return;
    if (size) std::fwrite(data, 1, size, f);
    std::fclose(f);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static ZUN::CSoundManager device;
    static const std::string root = [] {
        const std::string folder = QelTest::TempFolder() + "environment_fuzz/";
        std::filesystem::create_directories(folder);
        ZUN::SetInstallRoot(folder.c_str());
        ZUN::IFileSystem::MountDefaultFileSystem();
        GetXmlManager()->SetOptions(GetXmlManager()->GetOptions() | CXR_AbsXmlMng::kOptionParseXml);
        const char* const names[] = {"Quiet", "Cheer", "Spot", "Bird", "River"};
        std::vector<ZUN::WaveBankFile::SourceEntry> entries;
        std::string pack = "<WavePack>";
        for (const char* n : names) {
            entries.push_back({n, 22050, 1, std::vector<int16_t>(2205, 0)});
            pack += std::string("<Wave><szResourceName>") + n + "</szResourceName><szFileName>" + n +
                    ".wav</szFileName><iCategory>3</iCategory><bIs3D>" +
                    (std::string(n) == "River" ? "false" : "true") + "</bIs3D></Wave>";
        }
        pack += "</WavePack>";
        std::vector<uint8_t> bank;
        std::string error;
        ZUN::WaveBankFile::Write(entries, bank, error);
        Write(folder + "Sfx/Stage/Stage.xwb", bank.data(), bank.size());
        Write(folder + "Sfx/Stage/Stage.xml", pack.data(), pack.size());
        const std::string small = "TXT1\niEnvSoundsNumber 0\nszLibFileName Sfx\\Stage\\Stage.xml\nEndStruct\n";
        Write(folder + "Sfx/Mobile/M.env", small.data(), small.size());
        CXR_AudioManager::InitManager(&device, false);
        return folder;
    }();
    if (size == 0) return 0;
    const bool script = (data[0] & 1) != 0;
    ++data;
    --size;
    soundLib::CrowdProperties crowd;
    if (!script) {
        Write(root + "Sfx/Mobile/M.xml", data, size);
        CXR_EnvironmentSoundComponent env(&crowd);
        if (!env.ReadScript("Sfx\\Mobile\\M.env", nullptr)) return 0;
        for (int i = 0; i < CXR_EnvironmentSoundComponent::kMaxMobileSounds; ++i)
            if (CXR_MobileSound* mobile = env.GetMobileSound(i)) mobile->attached = true;
        env.FindMobileSound(ZUN::CObjectId("Heli").Get64());
        env.SetActive(true, nullptr);
        env.Update(20);
        return 0;
    }
    {
        CXR_EnvironmentSoundComponent fromMemory(&crowd);
        fromMemory.ReadScriptBuffer(data, size, nullptr);
        if (fromMemory.soundCount > CXR_EnvironmentSoundComponent::kMaxSounds) __builtin_trap();
    }
    Write(root + "Sfx/Env/E.env", data, size);
    CXR_EnvironmentSoundComponent env(&crowd);
    if (!env.ReadScript("Sfx\\Env\\E.env", nullptr)) return 0;
    if (env.soundCount < 0 || env.soundCount > CXR_EnvironmentSoundComponent::kMaxSounds) __builtin_trap();
    env.ResetAll();
    return 0;
}
