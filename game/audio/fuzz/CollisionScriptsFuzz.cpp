// Fuzz entry: the bytes are a collision script, read from memory and through the file layer
// with a library that loads (3D and 2D samples) and a catalogue holding the terrain, mobile
// object and wall groups, then handed hits, grazes and glass breaks over a few frames.
// Whatever the bytes, the surface table is never overrun and everything taken is freed.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "game/audio/CarCollisionSoundsManager.h"
#include "game/audio/fuzz/AudioFuzzInstall.h"
#include "libs/collisionlib/MaterialsCatalog.h"
#include "libs/soundlib/AudioManager.h"
#include "platform/engine/SoundManager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static ZUN::CSoundManager device;
    static const std::string root = [] {
        const std::string folder = AudioFuzz::MountInstallation("collision_fuzz");
        AudioFuzz::WriteLibrary(folder, "Sfx/Collision/Collision", {{"Soft", 22050, true}, {"Medium", 22050, true},
                                                                    {"Hard", 22050, true}, {"Scratch", 22050, true},
                                                                    {"Heavy", 22050, true}, {"Glass", 22050, true},
                                                                    {"Flat", 22050, false}});
        AudioFuzz::AddSurfaceGroups({{"TerrainMaterials", "TARMAC"}, {"MobileObjectMaterials", "CONE"},
                                     {"SoundCollisionHard", "WALL"}});
        CXR_AudioManager::InitManager(&device, false);
        return folder;
    }();
    {
        DUN_CarCollisionSoundsManager fromMemory("Collision");
        fromMemory.ReadScriptBuffer(data, size);
        if (fromMemory.surfaceCount < 0 || fromMemory.surfaceCount > DUN_CarCollisionSoundsManager::kMaxSurfaces)
            __builtin_trap();
    }
    AudioFuzz::WriteFile(root + "Sfx/Collision/C.col", data, size);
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
