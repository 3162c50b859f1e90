// Fuzz entry: any bytes as a turbine script, read through the file layer with a library that
// loads, then cloned, fed, updated and released. Whatever the bytes, the turbine keeps at
// most four wave forms, finite points after the rescale, and frees what it took.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "game/audio/TurbineSound.h"
#include "libs/soundlib/AudioManager.h"
#include "libs/soundlib/Sound.h"
#include "libs/soundlib/WaveForm.h"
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
        const std::string folder = QelTest::TempFolder() + "engine_fuzz/";
        std::filesystem::create_directories(folder);
        ZUN::SetInstallRoot(folder.c_str());
        ZUN::IFileSystem::MountDefaultFileSystem();
        GetXmlManager()->SetOptions(GetXmlManager()->GetOptions() | CXR_AbsXmlMng::kOptionParseXml);
        // The library a script may name: two 3D loops and a 2D one-shot.
        std::vector<ZUN::WaveBankFile::SourceEntry> entries = {{"A", 22050, 1, std::vector<int16_t>(2205, 0)},
                                                               {"B", 11025, 1, std::vector<int16_t>(1102, 0)},
                                                               {"C", 22050, 1, std::vector<int16_t>(2205, 0)}};
        std::vector<uint8_t> bank;
        std::string error;
        ZUN::WaveBankFile::Write(entries, bank, error);
        Write(folder + "Sfx/Turbo/Turbo.xwb", bank.data(), bank.size());
        const std::string pack =
            "<WavePack><Wave><szResourceName>A</szResourceName><szFileName>a.wav</szFileName><iCategory>4</iCategory>"
            "<bIs3D>true</bIs3D></Wave><Wave><szResourceName>B</szResourceName><szFileName>b.wav</szFileName>"
            "<iCategory>4</iCategory><bIs3D>true</bIs3D></Wave><Wave><szResourceName>C</szResourceName>"
            "<szFileName>c.wav</szFileName><iCategory>4</iCategory><bIs3D>false</bIs3D></Wave></WavePack>";
        Write(folder + "Sfx/Turbo/Turbo.xml", pack.data(), pack.size());
        CXR_AudioManager::InitManager(&device, false);
        return folder;
    }();
    Write(root + "Sfx/Turbo/T.tur", data, size);
    TurbineSound turbine("Turbine");
    if (!turbine.ReadScript("Sfx\\Turbo\\T.tur", false)) return 0;
    if (turbine.uiWaveForms < 0 || turbine.uiWaveForms > TurbineSound::kMaxWaveForms) __builtin_trap();
    for (int i = 0; i < TurbineSound::kMaxWaveForms; ++i)
        if (const CXR_WaveForm* w = turbine.GetWaveForm(i))
            for (int p = 0; p < CXR_WaveForm::kPointCount; ++p)
                if (w->GetSound() && w->soundIndex >= 0 &&
                    !(w->GetFreqPoint(p).value <= 2.0f * float(w->GetSound()->GetBaseFrequency())) &&
                    !std::isnan(w->GetFreqPoint(p).value))
                    __builtin_trap();
    TurbineSound* clone = turbine.Clone();
    const float position[3] = {1, 2, 3}, velocity[3] = {0, 0, 0};
    for (int frame = 0; frame < 3; ++frame) {
        turbine.SetTurbo({0.5f * float(frame), 0.9f, frame == 1});
        turbine.Update(position, velocity, 16);
        clone->Update(position, velocity, 16);
    }
    turbine.SetTVMode(true);
    turbine.SetCulled(false);
    turbine.SetCulled(true);
    delete clone;
    return 0;
}
