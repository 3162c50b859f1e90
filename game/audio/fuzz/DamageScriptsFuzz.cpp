// Fuzz entry: the bytes are a damage script, read from memory and through the file layer with
// a library of two samples, then played at levels across the band in the cockpit and outside.
// Whatever the bytes, the sample table is never overrun and everything taken is freed.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "game/audio/DamageSound.h"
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
        const std::string folder = QelTest::TempFolder() + "damage_fuzz/";
        std::filesystem::create_directories(folder);
        ZUN::SetInstallRoot(folder.c_str());
        ZUN::IFileSystem::MountDefaultFileSystem();
        GetXmlManager()->SetOptions(GetXmlManager()->GetOptions() | CXR_AbsXmlMng::kOptionParseXml);
        std::vector<ZUN::WaveBankFile::SourceEntry> entries = {{"Crunch", 22050, 1, std::vector<int16_t>(2205, 0)},
                                                               {"Bend", 22050, 1, std::vector<int16_t>(2205, 0)}};
        const std::string pack = "<WavePack><Wave><szResourceName>Crunch</szResourceName><szFileName>c.wav</szFileName>"
                                 "<iCategory>4</iCategory><bIs3D>true</bIs3D></Wave><Wave><szResourceName>Bend"
                                 "</szResourceName><szFileName>b.wav</szFileName><iCategory>4</iCategory><bIs3D>false"
                                 "</bIs3D></Wave></WavePack>";
        std::vector<uint8_t> bank;
        std::string error;
        ZUN::WaveBankFile::Write(entries, bank, error);
        Write(folder + "Sfx/Damage/Damage.xwb", bank.data(), bank.size());
        Write(folder + "Sfx/Damage/Damage.xml", pack.data(), pack.size());
        CXR_AudioManager::InitManager(&device, false);
        return folder;
    }();
    {
        DamageSound fromMemory("Damage");
        fromMemory.ReadScriptBuffer(data, size);
        if (fromMemory.soundCount < 0 || fromMemory.soundCount > DamageSound::kMaxSounds) __builtin_trap();
    }
    Write(root + "Sfx/Damage/D.dmg", data, size);
    DamageSound damage("Damage");
    if (!damage.ReadScript("Sfx\\Damage\\D.dmg", false)) return 0;
    if (damage.soundCount < 1 || damage.soundCount > DamageSound::kMaxSounds) __builtin_trap();
    for (int i = 0; i < 8; ++i) {
        const int picked = damage.PickSound();
        if (picked < 0 || picked >= damage.soundCount) __builtin_trap();
    }
    damage.ActivateTVDistances(true);
    damage.ActivateTVDistances(false);
    return 0;
}
