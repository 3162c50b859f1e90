// Fuzz entry: the bytes are a collision script, read from memory and through the file layer
// with a library that loads (3D and 2D samples) and a catalogue holding the terrain, mobile
// object and wall groups, then handed hits, grazes and glass breaks over a few frames.
// Whatever the bytes, the surface table is never overrun and everything taken is freed.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "game/audio/CarCollisionSoundsManager.h"
#include "libs/collisionlib/MaterialsCatalog.h"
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
        const std::string folder = QelTest::TempFolder() + "collision_fuzz/";
        std::filesystem::create_directories(folder);
        ZUN::SetInstallRoot(folder.c_str());
        ZUN::IFileSystem::MountDefaultFileSystem();
        GetXmlManager()->SetOptions(GetXmlManager()->GetOptions() | CXR_AbsXmlMng::kOptionParseXml);
        const char* const names[] = {"Soft", "Medium", "Hard", "Scratch", "Heavy", "Glass", "Flat"};
        std::vector<ZUN::WaveBankFile::SourceEntry> entries;
        std::string pack = "<WavePack>";
        for (const char* n : names) {
            entries.push_back({n, 22050, 1, std::vector<int16_t>(2205, 0)});
            pack += std::string("<Wave><szResourceName>") + n + "</szResourceName><szFileName>" + n +
                    ".wav</szFileName><iCategory>4</iCategory><bIs3D>" +
                    (std::string(n) == "Flat" ? "false" : "true") + "</bIs3D></Wave>";
        }
        pack += "</WavePack>";
        std::vector<uint8_t> bank;
        std::string error;
        ZUN::WaveBankFile::Write(entries, bank, error);
        Write(folder + "Sfx/Collision/Collision.xwb", bank.data(), bank.size());
        Write(folder + "Sfx/Collision/Collision.xml", pack.data(), pack.size());
        CollisionLib::MaterialsCatalog* catalog = CollisionLib::MaterialsCatalog::GetInstance();
        const char* const groups[3][2] = {
            {"TerrainMaterials", "TARMAC"}, {"MobileObjectMaterials", "CONE"}, {"SoundCollisionHard", "WALL"}};
        for (const auto& g : groups) {
            CollisionLib::MaterialEntry* material = catalog->AddMaterial(ZUN::CObjectId(g[1]));
            CollisionLib::MaterialGroup* group = catalog->AddGroup(ZUN::CObjectId(g[0]));
            if (material && group) group->AddMember(*material);
        }
        CXR_AudioManager::InitManager(&device, false);
        return folder;
    }();
    {
        DUN_CarCollisionSoundsManager fromMemory("Collision");
        fromMemory.ReadScriptBuffer(data, size);
        if (fromMemory.surfaceCount < 0 || fromMemory.surfaceCount > DUN_CarCollisionSoundsManager::kMaxSurfaces)
            __builtin_trap();
    }
    Write(root + "Sfx/Collision/C.col", data, size);
    DUN_CarCollisionSoundsManager member("Collision");
    if (!member.ReadScript("Sfx\\Collision\\C.col", false)) return 0;
    if (member.surfaceCount < 0 || member.surfaceCount > DUN_CarCollisionSoundsManager::kMaxSurfaces) __builtin_trap();
    CollisionLib::MaterialsCatalog* catalog = CollisionLib::MaterialsCatalog::GetInstance();
    member.ActivateTVDistances(false);
    member.SetViewAttenuator(0.7f);
    member.SetLimiterAttenuator(0.9f);
    member.startTimer = DUN_CarCollisionSoundsManager::kStartDelayMs;
    const char* const materials[3] = {"TARMAC", "CONE", "WALL"};
    const float position[3] = {1, 2, 3};
    for (int frame = 0; frame < 6; ++frame) {
        const CollisionLib::MaterialEntry* material = catalog->FindMaterial(ZUN::CObjectId(materials[frame % 3]));
        VehicleSound::Collision hit;
        if (material) hit.material = {material->id, 64, material->bit};
        hit.intensity = 100.0f * float(frame);
        hit.normal[1] = 1.0f;
        hit.impactVelocity[frame % 2 ? 0 : 1] = 3.0f;
        member.QueueCollision(hit);
        VehicleSound::DamageEvent crack;
        crack.kind = frame * 2 - 1;
        crack.pending = frame % 2 == 0;
        member.SetGlassEvent(frame % 2, crack);
        member.Process(position, 150);
    }
    member.SetSoundsLevel(0.5f);
    member.SetCulled(true);
    member.SetCulled(false);
    member.StopAll();
    return 0;
}
