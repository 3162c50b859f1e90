// The game flow's sound-side service, held by the start-up controller for the life of the
// program: sound libraries loaded by file name and found again by alias, their templates
// played by position or by name, and the menu's engine-ignition and rewind sound sets.
#pragma once
#include <cstdint>
#include <map>

#include "game/flow/machine/Module.h"
#include "libs/genericlib/ObjectId.h"

class CXR_Sound;
class CXR_SoundLib;
class CXR_SoundTemplate;

class IGameAudioModule : public IModule {
public:
    static constexpr const ZUN::TypeDescriptor& kType = ZUN::kIGameAudioModuleTypeDescriptor;
    // Notices of the controllers above the start-up one; only the main menu's have an effect.
    virtual void OnGameModeCreated() = 0;
    virtual void OnGameModeDestroyed() = 0;
    virtual void LoadEngineIgnitions() = 0;
    virtual void SetGameModeActive(bool active) = 0;
    virtual void OnRaceCreated() = 0;
    virtual void OnRaceDestroyed() = 0;
    virtual void OnMainMenuCreated() = 0;
    virtual void EnterMenuAudio() = 0;
    virtual void LeaveMenuAudio() = 0;
    virtual void OnMainMenuDestroyed() = 0;
    virtual void SetMainMenuActive(bool active) = 0;
    // By alias first, then by the hash of the library's file name; null when unknown.
    virtual CXR_SoundLib* FindLibrary(const ZUN::CObjectId& id) const = 0;
    virtual CXR_SoundLib* FindLibraryByName(const char* fileName) const = 0;
    // A name already loaded changes nothing; the empty alias records none.
    virtual void LoadLibrary(const char* fileName, const ZUN::CObjectId& alias) = 0;
    virtual void UnloadLibrary(const ZUN::CObjectId& id) = 0;
    virtual void UnloadLibraryByName(const char* aliasName) = 0;
    virtual bool PlaySoundAt(const ZUN::CObjectId& id, int32_t position) = 0;
    // Plays every template of that name; the last play's result.
    virtual bool PlaySoundByName(const ZUN::CObjectId& id, const ZUN::CObjectId& soundName) = 0;
};

class GameAudioModule : public IGameAudioModule {
public:
    static constexpr ZUN::TypeDescriptor kOwn{"GameAudioModule", &IGameAudioModule::kType};
    static constexpr const char* kEngineIgnitionsAlias = "ENGINE_IGNITIONS";
    static constexpr const char* kEngineIgnitionsFile = "Sfx\\EngineIgnitions\\EngineIgnitions.xml";
    static constexpr const char* kRororSfxAlias = "ROROR_SFX";
    static constexpr const char* kRororSfxFile = "Sfx\\RororSfx\\RororSfx.xml";

    GameAudioModule() = default;
    // Unloads every library still loaded.
    ~GameAudioModule() override;
    GameAudioModule(const GameAudioModule&) = delete;
    GameAudioModule& operator=(const GameAudioModule&) = delete;
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kOwn; }

    void OnGameModeCreated() override { ++m_iModes; }
    void OnGameModeDestroyed() override { --m_iModes; }
    void LoadEngineIgnitions() override;
    void SetGameModeActive(bool active) override { m_bModeActive = active; }
    void OnRaceCreated() override { ++m_iRaces; }
    void OnRaceDestroyed() override { --m_iRaces; }
    void OnMainMenuCreated() override { ++m_iMainMenus; }
    // Swaps the engine ignitions for the rewind set and hands the sound manager the
    // vehicles' audio kits.
    void EnterMenuAudio() override;
    void LeaveMenuAudio() override;
    void OnMainMenuDestroyed() override { --m_iMainMenus; }
    // Becoming active loads the engine-ignition set the menu's cars start with.
    void SetMainMenuActive(bool active) override;
    CXR_SoundLib* FindLibrary(const ZUN::CObjectId& id) const override;
    CXR_SoundLib* FindLibraryByName(const char* fileName) const override;
    void LoadLibrary(const char* fileName, const ZUN::CObjectId& alias) override;
    void UnloadLibrary(const ZUN::CObjectId& id) override;
    void UnloadLibraryByName(const char* aliasName) override;
    bool PlaySoundAt(const ZUN::CObjectId& id, int32_t position) override;
    bool PlaySoundByName(const ZUN::CObjectId& id, const ZUN::CObjectId& soundName) override;

    int32_t GetGameModeCount() const { return m_iModes; }
    bool IsGameModeActive() const { return m_bModeActive; }
    int32_t GetRaceCount() const { return m_iRaces; }
    int32_t GetMainMenuCount() const { return m_iMainMenus; }
    bool IsMainMenuActive() const { return m_bMainMenuActive; }
    size_t GetLibraryCount() const { return m_libraries.size(); }
    size_t GetAliasCount() const { return m_aliases.size(); }
    // The sound a template plays through (made on its first play); null before.
    CXR_Sound* GetPlayedSound(const CXR_SoundTemplate* soundTemplate) const;

private:
    uint64_t Resolve(const ZUN::CObjectId& id) const;
    bool PlayTemplate(CXR_SoundTemplate* soundTemplate);
    void ForgetSoundsOf(const CXR_SoundLib* library);

    // File-name hash to library.
    std::map<uint64_t, CXR_SoundLib*> m_libraries;
    // Alias to the file-name hash of its library.
    std::map<uint64_t, uint64_t> m_aliases;
    // One sound per played template, owned by the template (freed with its library).
    std::map<const CXR_SoundTemplate*, CXR_Sound*> m_sounds;
    int32_t m_iModes = 0;
    int32_t m_iRaces = 0;
    int32_t m_iMainMenus = 0;
    bool m_bModeActive = false;
    bool m_bMainMenuActive = false;
};
