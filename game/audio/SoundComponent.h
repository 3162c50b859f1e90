// One car's sounds: the input record the race fills every frame, the member sounds its car
// script names (engine, turbine, wheels, collisions, damage), the attenuators of each camera
// view, culling and the distance compressor's limiter. The game sound manager makes, loads,
// focuses, culls, updates and deletes it; the members belong to the manager's caches.
#pragma once
#include <cstddef>
#include <cstdint>

#include "game/audio/SoundInput.h"
#include "game/audio/SoundScripts.h"
#include "libs/genericlib/Metadata.h"
#include "libs/genericlib/ObjectId.h"

class CRWStruct;
class CodriverVoiceInput;
class CodriverVoicePlayer;
class CXR_EnvironmentSoundComponent;
class CXR_SampledSpline;
class CXR_SoundManager;
class DUN_CarCollisionSoundsManager;
class DUN_CarEngineSound;
class DUN_CarWheelsSoundManager;
class DamageSound;
class TurbineSound;

class CXR_SoundComponent {
public:
    // One camera view's gains of the members; the TV view has no AI gain.
    struct SAttenuatorGroup {
        float engine;
        float exhaust;
        float wheels;
        float collision;
        float turbine;
        float antilag;
        float ai;
    };
    struct SAttenuators {
        SAttenuatorGroup cockpit{1.0f, 1.0f, 1.0f, 1.0f, 0.5f, 0.5f, 1.0f};
        SAttenuatorGroup backNear{0.8f, 0.8f, 0.8f, 0.8f, 0.5f, 0.5f, 0.8f};
        SAttenuatorGroup backFar{0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f};
        SAttenuatorGroup bonnet{0.9f, 0.9f, 0.9f, 0.9f, 0.5f, 0.5f, 0.9f};
        SAttenuatorGroup tv{1.0f, 1.0f, 1.0f, 1.0f, 0.5f, 0.5f, 1.0f};
        float fInternalBrakeAttenuator = 0.5f;
        float fExternalBrakeAttenuator = 1.0f;
        float fInternalTransmissionAttenuator = 1.0f;
        float fExternalTransmissionAttenuator = 0.5f;
        float fInternalGearShiftAttenuator = 1.0f;
        float fExternalGearShiftAttenuator = 0.5f;
        float fInternalPopOffAttenuator = 1.0f;
        float fExternalPopOffAttenuator = 0.5f;
        ZUN_METADATA_DECLARE(SAttenuators);
    };

    // The views shared by every component: the focused car's view as last applied, whether
    // it applied its view for the first time this frame, its AI gain, and its first frames.
    static int FocusedView;
    static bool FocusViewApplied;
    static float AIAttenuatorOfView;
    static int FocusUpdateCount;
    // Back to the values at start (a new race, a test).
    static void ResetSharedViews();

    CXR_SoundComponent(const char* carScriptFile, int wheelCount);
    ~CXR_SoundComponent();
    CXR_SoundComponent(const CXR_SoundComponent&) = delete;
    CXR_SoundComponent& operator=(const CXR_SoundComponent&) = delete;

    void SetCarScriptFile(const char* name) { SoundScripts::CopyName(m_szCarScriptFile, name); }
    // Reads the car script and makes the members; the focused car also asks for the track's
    // environment component. False when audio is off, the car script cannot be read or a
    // member it names could not be made.
    bool LoadScripts(const char* environmentScript, const CXR_SampledSpline* trackSpline, int codriverVoiceType);
    bool ReadScripts();
    // Reads a car script held in memory into the names and gains only (no member is made).
    bool ReadCarScriptFromBuffer(const void* data, size_t size);
    // Once a frame: the input, the view, the members (all skipped while culled but the
    // limiter).
    void Update(float seconds, bool force);
    void UpdateInputs();
    void UpdateView();
    void SetExternalTVMode(bool tv);
    void SetCulled(bool culled);
    void StopAll();
    void ApplyEngineLimits();
    void ApplyLimiterAttenuator();

    bool IsEngineAntilagActive() const;
    bool HasEngineExhaustSounds() const;
    bool HasEnginePistonSound() const;
    bool HasEngineWindSound() const;
    bool HasGlassSounds() const;
    // The focused car's voice has a message of this kind; the race asks before it writes one.
    bool HasCodriverMessage(int kind) const;
    CodriverVoicePlayer* GetCodriverVoicePlayer() const { return codriverVoice; }
    // The record the race writes the co-driver's requests into; null while the settings
    // leave the voice off.
    CodriverVoiceInput* GetCodriverVoiceInput() const { return codriverVoiceInput; }

    SoundInput* GetInput() { return input; }
    const SoundInput* GetInput() const { return input; }
    IVehicleSoundInput* GetSoundInput() { return input; }
    DUN_CarWheelsSoundManager* GetWheels() const { return wheels; }
    DUN_CarWheelsSoundManager* GetWetWheels() const { return wetWheels; }
    DUN_CarWheelsSoundManager* GetAIWheels() const { return aiWheels; }
    DUN_CarWheelsSoundManager* GetAIWetWheels() const { return aiWetWheels; }
    DUN_CarCollisionSoundsManager* GetCollisions() const { return collisions; }
    DamageSound* GetDamage() const { return damage; }
    TurbineSound* GetTurbine() const { return turbine; }
    CXR_EnvironmentSoundComponent* GetEnvironment() const { return environment; }
    void SetEnvironment(CXR_EnvironmentSoundComponent* env) { environment = env; }
    const char* GetTurbineScriptFile() const { return turbineScriptFile; }
    const VehicleSound::Transform& GetTransform() const { return transform; }
    // The frame time the members got last, in whole milliseconds.
    int GetLastFrameMs() const { return m_iLastFrameMs; }

    bool m_bInit = false;
    int m_iWheelsNumber = 0;
    DUN_CarEngineSound* m_poEngine = nullptr;
    char m_szCarScriptFile[SoundScripts::kMaxName + 1] = {};
    char m_szEngineScriptFile[SoundScripts::kMaxName + 1] = {};
    char m_szAIEngineScriptFile[SoundScripts::kMaxName + 1] = {};
    char m_szWheelsScriptFile[SoundScripts::kMaxName + 1] = {};
    char m_szAIWheelsScriptFile[SoundScripts::kMaxName + 1] = {};
    char m_szCollisionScriptFile[SoundScripts::kMaxName + 1] = {};
    char m_szDamageScriptFile[SoundScripts::kMaxName + 1] = {};
    bool m_bIsHighlighted = false;
    bool m_bWasHighlighted = false;
    int m_iView = -1;
    int m_iViewOld = -1;
    bool m_bExternalTVMode = false;
    SAttenuators m_sAttenuators;
    int m_SoundCameraMode = -1;
    float m_fLimiterAttenuator = 1.0f;
    bool m_bCulled = false;
    bool isWet = false;
    ZUN::CObjectId m_oId;

    ZUN_METADATA_DECLARE(CXR_SoundComponent);

private:
    void ReadCarScriptRecord(CRWStruct& reader, int slot);
    void ApplyOwnView(int view);
    void ApplyAIView();

    CXR_SoundManager* manager = nullptr;
    VehicleSound::Transform transform;
    SoundInput* input = nullptr;
    CodriverVoicePlayer* codriverVoice = nullptr;
    CodriverVoiceInput* codriverVoiceInput = nullptr;
    DUN_CarWheelsSoundManager* wheels = nullptr;
    DUN_CarWheelsSoundManager* wetWheels = nullptr;
    DUN_CarWheelsSoundManager* aiWheels = nullptr;
    DUN_CarWheelsSoundManager* aiWetWheels = nullptr;
    DUN_CarCollisionSoundsManager* collisions = nullptr;
    DamageSound* damage = nullptr;
    TurbineSound* turbine = nullptr;
    CXR_EnvironmentSoundComponent* environment = nullptr;
    char turbineScriptFile[SoundScripts::kMaxName + 1] = {};
    int m_iLastFrameMs = 0;
};
