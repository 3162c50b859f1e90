// A car's collision sounds: impacts and scratches by the surface hit (each surface a material
// group of the catalogue), one special sound for heavy hits and the breaking of its windows
// and lights. At most one collision waits between two frames: the first handed over.
#pragma once
#include <string>

#include "game/audio/CarCollisionSurface.h"
#include "game/audio/GlassSet.h"
#include "game/audio/VehicleSoundInput.h"

class CRWStruct;
class CXR_Sound;
class CXR_SoundComponent;
class CXR_SoundLib;

class DUN_CarCollisionSoundsManager {
public:
    static constexpr int kMaxSurfaces = 64;
    // No collision sounds this long after creation or a stop: the cars settle on the stage.
    static constexpr int kStartDelayMs = 2000;
    // After a terrain hit the processing rests this long.
    static constexpr int kTerrainRestMs = 20;

    explicit DUN_CarCollisionSoundsManager(const char* name);
    ~DUN_CarCollisionSoundsManager();
    DUN_CarCollisionSoundsManager(const DUN_CarCollisionSoundsManager&) = delete;
    DUN_CarCollisionSoundsManager& operator=(const DUN_CarCollisionSoundsManager&) = delete;

    // An empty name reads the script read before. False when it cannot be opened or its
    // library does not load.
    bool ReadScript(const char* fileName, bool insist);
    // Reads a script held in memory without loading a library (tools and the fuzz target).
    bool ReadScriptBuffer(const void* data, size_t size);
    // A copy with what the script set and sounds of its own from the same library, as if it
    // had read the script itself (the sound manager's cache hands one to each further car).
    DUN_CarCollisionSoundsManager* Clone() const;

    // Also forgets the previous vehicle position.
    void SetOwner(CXR_SoundComponent* owner);
    void SetViewAttenuator(float value);
    // Also stops the scratch sounds.
    void SetSoundsLevel(float level);
    void ActivateTVDistances(bool tv);
    void SetCulled(bool culled);
    void SetLimiterAttenuator(float value);
    bool HasGlassSounds() const { return hasGlass; }
    // Glass groups 0 (windows) and 1 (lights) take damage events 0 and 1.
    void SetGlassHit(const VehicleSound::DamageEvent& event, int group);
    void SetGlassEvent(int group, const VehicleSound::DamageEvent& event);
    // Keeps the collision unless one waits already.
    void QueueCollision(const VehicleSound::Collision& collision);
    void AddCollision(const VehicleSound::Collision& collision) { QueueCollision(collision); }
    void Process(const float* position, int ms);
    void StopAll();

    // Tests set whether the script had glass sounds.
    void SetHasGlassSounds(bool has) { hasGlass = has; }

    const std::string& GetName() const { return name; }
    const std::string& GetScriptFile() const { return scriptFile; }
    const std::string& GetLoadReport() const { return m_loadReport; }
    // Surfaces of the script the materials catalogue had no group for when it was read.
    int GetUnknownGroupCount() const { return m_unknownGroups; }
    float GetViewAttenuator() const { return viewAttenuator; }
    bool IsCulled() const { return culled; }
    float GetLimiterAttenuator() const { return limiterAttenuator; }
    // Collisions and glass events handed over, and frames processed (counted for tests and tools).
    int GetCollisionCount() const { return m_collisions; }
    const VehicleSound::DamageEvent& GetGlassEvent(int group) const { return m_glass[group & 1]; }
    int GetGlassEventCount() const { return m_glassEvents; }
    CXR_SoundComponent* GetOwner() const { return owner; }
    DUN_CarCollisionSurface* GetSurface(int i) const { return i >= 0 && i < kMaxSurfaces ? surfaces[i] : nullptr; }

    float specialThreshold = -1.0f;
    int specialIndex = -1;
    CXR_Sound* specialSound = nullptr;
    GlassSet* glass = nullptr;
    bool hasGlass = false;
    DUN_CarCollisionSurface* surfaces[kMaxSurfaces] = {};
    int surfaceCount = 0;
    bool soundsReady = false;
    std::string name;
    std::string scriptFile = "InvalidName!";
    CXR_SoundLib* soundLib = nullptr;
    std::string soundLibFile = "InvalidName!";
    float viewAttenuator = 1.0f;
    float minDist = 0.0f, maxDist = 0.0f, minDistTV = 0.0f, maxDistTV = 0.0f;
    float displacement[3] = {0, 0, 0};
    float lastPosition[3] = {0, 0, 0};
    float previousPosition[3] = {0, 0, 0};
    CXR_SoundComponent* owner = nullptr;
    VehicleSound::Collision pending;
    int pendingCount = 0;
    float cullDistance = 0.0f;
    bool audible = true;
    bool needsSilence = false;
    bool culled = false;
    int terrainTimer = 0;
    int startTimer = 0;
    float limiterAttenuator = 1.0f;

private:
    void Report(const std::string& line);
    bool ReadOpened(CRWStruct& reader, int slot, bool withSounds);
    // The script's library by its name; false, told in the load report, when it does not load.
    bool LoadSoundLib();
    // New sounds of the library for the numbers the script gave.
    void BindSpecialSound();
    void BindSurfaceSounds(DUN_CarCollisionSurface& surface);
    void BindGlassSound(GlassSet::Group& group);
    void StopSounds();
    bool IsScratch(const VehicleSound::Collision& collision) const;
    void Match(const VehicleSound::Collision& collision);

    std::string m_loadReport;
    VehicleSound::DamageEvent m_glass[2];
    int m_collisions = 0;
    int m_glassEvents = 0;
    int m_unknownGroups = 0;
};
