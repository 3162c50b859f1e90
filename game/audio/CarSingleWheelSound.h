// One wheel of a wheels member: its copy of the wheel's input record, the rolling wave forms
// of every terrain row (64 rows, up to 4 columns), the terrain each row stands for, its
// splash and the three bump sounds of each terrain.
#pragma once
#include <cstdint>
#include <map>
#include <string>

#include "game/audio/VehicleSoundInput.h"
#include "libs/genericlib/ObjectId.h"

class CXR_Sound;
class CXR_WaveForm;
class DUN_CarWheelsSoundManager;

class DUN_CarSingleWheelSound {
public:
    static constexpr int kRows = 64;
    static constexpr int kColumns = 4;
    static constexpr int kMaxSounds = 256;
    // Bumps stay silent this long after construction or a stop, so a car set down on the
    // stage does not thump.
    static constexpr float kBumpCooldownMs = 2000.0f;

    struct BumpSounds {
        CXR_Sound* low = nullptr;
        CXR_Sound* middle = nullptr;
        CXR_Sound* high = nullptr;
    };

    DUN_CarSingleWheelSound(const char* name, DUN_CarWheelsSoundManager* owner);
    ~DUN_CarSingleWheelSound();
    DUN_CarSingleWheelSound(const DUN_CarSingleWheelSound&) = delete;
    DUN_CarSingleWheelSound& operator=(const DUN_CarSingleWheelSound&) = delete;

    // Adds the next wave-form column to every row; -1 when all four exist.
    int AddWaveFormColumn();
    void SetSound(int index, CXR_Sound* sound);
    CXR_Sound* GetSound(int index) const;
    void SetSplashSound(CXR_Sound* sound, float minDist, float maxDist);
    void SetMaterialGroup(const VehicleSound::MaterialRef& group, int row);
    void AddBumpSounds(const ZUN::CObjectId& id, CXR_Sound* low, CXR_Sound* middle, CXR_Sound* high, float minDist,
                       float maxDist);
    void SetWheelStatus(const VehicleSound::Wheel& wheel) { status = wheel; }

    // Plays the splash once when the wheel has just entered water.
    void ProcessSplash(float gain, const float* velocity);
    // Tracks the bump value's peak and plays the bump of its strength when it falls back.
    void ProcessBumps(const VehicleSound::MaterialRef& group, const float* velocity, float intensity, float pitch,
                      int ms);

    // Whether the wheel stands on a terrain row: its material shares a bit with the row's group.
    bool IsOn(int row) const { return row >= 0 && row < kRows && (status.material.mask & terrainGroups[row].mask) != 0; }
    CXR_WaveForm* GetWaveForm(int row, int column) const
    {
        return row >= 0 && row < kRows && column >= 0 && column < kColumns ? waveForms[row][column] : nullptr;
    }
    int FirstFreeSound() const;

    DUN_CarWheelsSoundManager* owner;
    VehicleSound::Wheel status;
    std::string name;
    CXR_Sound* sounds[kMaxSounds] = {};
    CXR_WaveForm* waveForms[kRows][kColumns] = {};
    CXR_Sound* splashSound = nullptr;
    VehicleSound::MaterialRef terrainGroups[kRows];
    float bumpLowThreshold = 0.0f;
    float bumpMiddleThreshold = 0.0f;
    float bumpHighThreshold = 0.0f;
    bool forceMiddleOnHigh = false;
    std::map<uint64_t, BumpSounds> bumpSounds; // by the terrain id
    CXR_Sound* currentBump = nullptr;
    CXR_Sound* forcedMiddleBump = nullptr;
    float bumpPeak = 0.0f;
    float bumpCooldown = kBumpCooldownMs;
};
