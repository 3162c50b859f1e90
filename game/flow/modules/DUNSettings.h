// The player's game settings: difficulty, language, driving aids, race defaults, screen
// offsets, the pads' configurations and the sound volumes. They start from the launcher's
// choices, are saved and loaded as one record through the save stream and are applied to the
// running game after a load.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "game/flow/machine/IVibrationSettings.h"
#include "game/input/InputDeviceSwitcher.h"
#include "libs/genericlib/IObject.h"
#include "libs/renderlib/world/WorldViewSettings.h"
#include "libs/savesystem/Serializable.h"

struct LauncherSettings;

class CDUNSettings : public SaveSystem::Serializable, public IObject, public IVibrationSettings, public IGameMapLoader {
public:
    static constexpr int kPadCount = 5;
    // The language table: one record per language (folder, code, distance unit).
    static constexpr const char* kLanguageFile = "Data\\loc_e.dat";
    // Save-stream directions as the settings read them.
    enum EDirection : int32_t { kLoad = 1, kSave = 2, kMeasure = 3 };

    // One pad's configuration: its number, vibration, steering parameters and the private
    // data of the action map it configures.
    class SControllerConfig : public SaveSystem::Serializable {
    public:
        static constexpr size_t kBufferSize = 6144;
        SControllerConfig() = default;
        ~SControllerConfig() override;
        SControllerConfig(const SControllerConfig&) = delete;
        SControllerConfig& operator=(const SControllerConfig&) = delete;
        void CopyFrom(const SControllerConfig& other);
        bool Equals(const SControllerConfig& other) const;

        // The whole buffer is moved whatever its used size; a loaded size above the buffer is
        // a stream error (the used size stays as it was).
        void Serialize(SaveSystem::SerializeContext* context) override;
        // Allocated (and zeroed) on first use; null when the allocation failed.
        uint8_t* EnsureBuffer();

        uint8_t m_iControllerCfg = 0;
        uint8_t m_iNotVibration = 0;
        uint8_t m_oSteeringParam[4] = {0, 0, 0, 0};
        const char* m_szActionMap = nullptr;
        int32_t m_iPad = -1;
        uint8_t* m_pBuffer = nullptr;
        uint32_t m_uiBufferSize = 0;
    };

    class SControllerConfigContainer : public SaveSystem::Serializable {
    public:
        // The five entries, then the input device switcher; a device read that is no pad
        // plugged in now reads as the keyboard, and the device read takes the player's bindings
        // unless a player pressed start with a device in this run, which goes on driving.
        void Serialize(SaveSystem::SerializeContext* context) override;
        // Null above pad 4.
        SControllerConfig* Get(int pad);
        const SControllerConfig* Get(int pad) const;

        SControllerConfig m_aConfigs[kPadCount];
    };

    // What the options pages edit and the save keeps.
    struct SBlock {
        uint8_t m_iDifficultyLevel = 1;
        uint8_t m_iLanguage = 0;
        uint8_t m_iLanguageFileMark = 0;
        uint8_t m_iNotGhostCar = 0;
        uint8_t m_iNumLaps = 0;
        uint8_t m_iNumOpponents = 0;
        int16_t m_iXScreenOffset = 0;
        int16_t m_iYScreenOffset = 0;
        bool m_bAutoTransmission = true;
        float m_fAutoBrake = 0.0f;
        bool m_bBrakeControl = false;
        bool m_bAutoRider = false;
        bool m_bTractionControl = false;
        int16_t m_iOpponentsNumber = 7;
        int16_t m_iOpponentsLevel = 0;
        bool m_bShowRacingLine = true;
        uint8_t m_iChangedMark = 0;
        // Everything the save keeps is equal (the marks are not compared).
        bool SameValues(const SBlock& other) const;
    };

    CDUNSettings();
    ~CDUNSettings() override;
    CDUNSettings(const CDUNSettings&) = delete;
    CDUNSettings& operator=(const CDUNSettings&) = delete;
    // The settings in force; null when none exist.
    static CDUNSettings* GetInstance();

    void Serialize(SaveSystem::SerializeContext* context) override;
    // The menus' map script.
    static constexpr const char* kMenuActionMapFile = "Data\\JoyMenuScript.tml";
    // The scripts of the game's maps per slot: a pad's (a wheel's its own), the keyboard's,
    // and the photo mode's orbit (a wheel's its own).
    static constexpr const char* kPadGameScript = "Data\\JoyGameScript1.tml";
    static constexpr const char* kDefaultWheelGameScript = "Data\\WheelGameScript_Default.tml";
    static constexpr const char* kKeyboardGameScript = "Data\\JoyKeyboardScript.tml";
    static constexpr const char* kOrbitScript = "Data\\OrbitScript.tml";
    static constexpr const char* kWheelOrbitScript = "Data\\Wheel_OrbitScript.tml";
    enum InputMapFlags : int32_t { kLoadMenuMaps = 1, kLoadGameMaps = 2 };
    // The settings' start-up, run once by the director's initialisation: the input maps
    // (LoadInputMaps with the menus' and the game's), the language, ApplyAll, then the first
    // music album stopped and rewound. A second call does nothing.
    void ApplyStartup();
    // A slot's (0-3 a pad, 4 the keyboard) "GameActionMap" and "OrbitScript" from their
    // scripts, loaded (a slot's own device again) or reloaded (keeping a swapped device);
    // the slot's configuration then names "GameActionMap" and the slot. A script missing or
    // refused is a line of the start-up report; false then.
    bool LoadGameMaps(int slot, bool load) override;
    // The pads' slots 0 to 3: with kLoadMenuMaps the menus' map, with kLoadGameMaps the game's
    // maps (loaded, then reloaded); then the keyboard's (its menu map with kLoadMenuMaps),
    // and the keyboard drives (SwapGameInputDevice with 4) until another device is chosen:
    // none is chosen in the run then.
    void LoadInputMaps(int32_t flags);
    void ReloadInputMaps() { LoadInputMaps(kLoadMenuMaps | kLoadGameMaps); }
    // The game script of a pad slot's wheel: the script of the first wheel configuration
    // (the car's mode) named as the connected device the slot reads, when it names a script
    // file; else the default wheel script.
    static std::string WheelGameScriptOf(int slot);
    bool IsStarted() const { return m_bStarted; }
    // One line per input script missing or refused (empty: none).
    const std::string& GetStartupReport() const { return m_startupReport; }
    void ApplyAll();
    void ApplyVolumes();
    // The physical device of the pad's game action map gets its motors on, unless the pad's
    // configuration turns vibration off; nothing without an input manager, for the keyboard
    // or for a pad above 4.
    void ApplyForceFeedback(int pad);
    // The in-race options' switch: pads 0 to 4 (published while the settings exist).
    void SetVibration(int32_t pad, bool on) override;
    bool IsVibrationOn(int32_t pad) const override;
    // Values 5 to 255 become 0; the language already saved changes nothing.
    void SetLanguage(uint8_t language);
    void ApplyLanguage();
    // Reads the record of the current language from the language file and makes its folder
    // the file layer's language folder; false when the file or the record is missing or the
    // folder would lead outside the data (the folder then stays as it was).
    bool ReadLanguageFile();
    // The record of the language file a language selects.
    static int LanguageRecord(uint8_t language);
    // The multisample level a launcher quality gives.
    static int32_t MultisampleLevelOf(int quality);
    // The world view as the launcher's graphics switches leave it (null: no record).
    static void AdjustWorldView(WorldViewSettings& view, const LauncherSettings* record, int quality);
    void SetCurrent(const SBlock& block, const SControllerConfigContainer& controllers);
    void CommitSaved();
    void CopyToSaved();

    SBlock& GetCurrent() { return m_current; }
    const SBlock& GetSaved() const { return m_saved; }
    SControllerConfigContainer& GetControllers() { return m_controllers; }
    const WorldViewSettings& GetWorldView() const { return m_worldView; }
    uint8_t GetLanguageChangedMark() const { return m_iLanguageChanged; }
    // Settings changed since the progression was last saved: leaving the options saves.
    bool IsSavePending() const { return m_bSavePending; }
    void SetSavePending(bool pending) { m_bSavePending = pending; }
    uint8_t GetSoundChangedMark() const { return m_iSoundChanged; }
    const char* GetLanguageFolder() const { return m_szLanguageFolder; }

    // 0 to 10.
    uint8_t m_iMusicVolume = 10;
    uint8_t m_iSoundFXVolume = 10;
    uint8_t m_iMenuFXVolume = 10;
    uint8_t m_iVoiceVolume = 10;
    uint8_t m_iSpeakers = 1;

private:
    SBlock m_current;
    SControllerConfigContainer m_controllers;
    WorldViewSettings m_worldView;
    SBlock m_saved;
    SControllerConfigContainer m_savedControllers;
    uint8_t m_iSavedVolumes[4] = {10, 10, 10, 10};
    uint8_t m_iSavedSpeakers = 1;
    uint8_t m_iSoundChanged = 0;
    uint8_t m_iLanguageChanged = 0;
    char m_szLanguageFolder[64] = {};
    bool m_bStarted = false;
    bool m_bSavePending = false;
    std::string m_startupReport;

    // One script into a slot's maps (with the wheel's own script, when given); a missing or
    // refused script is told in the start-up report.
    bool LoadSlotScript(int slot, const char* script, const std::string& wheelScript, bool reload);
};
