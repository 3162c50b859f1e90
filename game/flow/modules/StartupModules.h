// The modules of the start-up controller, reachable from every later controller: profile
// changes and game invitations forwarded to the phase that is active, the menu resource
// preload, music, game-audio notices, the 3D resources and the save system. Each interface
// is what callers ask for; the classes here carry what the flow needs of them so far.
#pragma once
#include <cstdint>

#include <memory>
#include <string>
#include <vector>

#include "game/flow/machine/MacroController.h"
#include "libs/savesystem/MetadataTargetBinder.h"

class IProfileChangeModule : public IModule {
public:
    static constexpr const ZUN::TypeDescriptor& kType = ZUN::kIProfileChangeModuleTypeDescriptor;
    virtual void Attach(CMacroController* controller) = 0;
    // Forgets the controller only when it is the one attached; returns the one that was.
    virtual CMacroController* Detach(CMacroController* controller) = 0;
    virtual void Block() = 0;
    virtual void UnblockAndProcess() = 0;
};

class IInviteModule : public IModule {
public:
    static constexpr const ZUN::TypeDescriptor& kType = ZUN::kIInviteModuleTypeDescriptor;
    virtual void Attach(CMacroController* controller) = 0;
    virtual CMacroController* Detach(CMacroController* controller) = 0;
    virtual void Block() = 0;
    virtual void UnblockAndProcess() = 0;
};

// Profile changes wait (blocked) until a phase can take them, then reach the attached
// controller once.
class ProfileChangeModule : public IProfileChangeModule {
public:
    static constexpr ZUN::TypeDescriptor kOwn{"xxxProfileModulexxx", &IProfileChangeModule::kType};
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kOwn; }
    void Attach(CMacroController* controller) override;
    CMacroController* Detach(CMacroController* controller) override;
    void Block() override { m_bBlocked = true; }
    void UnblockAndProcess() override;
    // A change of the player's own profile (the profile manager's notice).
    void OnOwnProfileChanged();
    CMacroController* GetAttached() const { return m_pAttached; }
    bool IsBlocked() const { return m_bBlocked; }

private:
    void Process();
    CMacroController* m_pAttached = nullptr;
    bool m_bBlocked = true;
    bool m_bOwnChanged = false;
};

class InviteModule : public IInviteModule {
public:
    static constexpr ZUN::TypeDescriptor kOwn{"InviteModule", &IInviteModule::kType};
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kOwn; }
    void Attach(CMacroController* controller) override;
    CMacroController* Detach(CMacroController* controller) override;
    void Block() override { m_bBlocked = true; }
    void UnblockAndProcess() override;
    // An invitation from the online service.
    void OnInvitation();
    CMacroController* GetAttached() const { return m_pAttached; }

private:
    void Process();
    CMacroController* m_pAttached = nullptr;
    bool m_bBlocked = true;
    bool m_bPending = false;
};

class IMenuResourcesPreload : public IModule {
public:
    static constexpr const ZUN::TypeDescriptor& kType = ZUN::kIMenuResourcesPreloadTypeDescriptor;
    // Lets go of what was preloaded for a context ("CONTEXT_RACE", "CONTEXT_MENU" ...).
    virtual void ReleaseContext(const ZUN::CObjectId& context) = 0;
    // Starts loading the resources of the contexts, in order, as one request.
    virtual void PreloadContexts(const ZUN::CGrowableArray<ZUN::CObjectId>& contexts, uint32_t flags) = 0;
    // A request is still loading.
    virtual bool IsBusy() const = 0;
};
class DefaultMenuResourcesPreload : public IMenuResourcesPreload {
public:
    static constexpr ZUN::TypeDescriptor kOwn{"DefaultMenuResourcesPreload", &IMenuResourcesPreload::kType};
    static constexpr int kKinds = 3;
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kOwn; }
    void EnableAll()
    {
        for (bool& e : m_enabled) e = true;
    }
    bool IsEnabled(int kind) const { return kind >= 0 && kind < kKinds && m_enabled[kind]; }
    // Nothing is preloaded yet: the contexts let go of are kept, in order, for those that
    // follow the menus' resources.
    void ReleaseContext(const ZUN::CObjectId& context) override { m_released.PushBack(context); }
    const ZUN::CGrowableArray<ZUN::CObjectId>& GetReleasedContexts() const { return m_released; }
    // The menus' resources are not preloaded yet: a request is kept (the contexts of every
    // request in order) and is done at once, unless a test holds the module busy.
    void PreloadContexts(const ZUN::CGrowableArray<ZUN::CObjectId>& contexts, uint32_t flags) override
    {
        for (size_t i = 0; i < contexts.Count(); ++i) m_requested.PushBack(contexts[i]);
        ++m_iRequests;
    }
    bool IsBusy() const override { return m_bBusy; }
    void SetBusy(bool busy) { m_bBusy = busy; }
    const ZUN::CGrowableArray<ZUN::CObjectId>& GetRequestedContexts() const { return m_requested; }
    int32_t GetRequestCount() const { return m_iRequests; }

private:
    ZUN::CGrowableArray<ZUN::CObjectId> m_requested;
    int32_t m_iRequests = 0;
    bool m_bBusy = false;
    bool m_enabled[kKinds] = {false, false, false};
    ZUN::CGrowableArray<ZUN::CObjectId> m_released;
};

class IMusicGame : public IModule {
public:
    static constexpr const ZUN::TypeDescriptor& kType = ZUN::kIMusicGameTypeDescriptor;
    virtual void PlayMusic(int32_t music) = 0;
    virtual void StopMusic() = 0;
};
class MusicGame : public IMusicGame {
public:
    static constexpr ZUN::TypeDescriptor kOwn{"MusicGame", &IMusicGame::kType};
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kOwn; }
    void PlayMusic(int32_t music) override { m_iMusic = music; }
    void StopMusic() override { m_iMusic = -1; }
    // The music asked for last; -1 before any and after a stop.
    int32_t GetMusic() const { return m_iMusic; }

private:
    int32_t m_iMusic = -1;
};

class IGameAudioModule : public IModule {
public:
    static constexpr const ZUN::TypeDescriptor& kType = ZUN::kIGameAudioModuleTypeDescriptor;
    virtual void OnGameModeCreated() = 0;
    virtual void OnGameModeDestroyed() = 0;
    virtual void SetGameModeActive(bool active) = 0;
    virtual void OnRaceCreated() = 0;
    virtual void OnRaceDestroyed() = 0;
    virtual void SetRaceActive(bool active) = 0;
    virtual void OnMainMenuCreated() = 0;
    virtual void OnMainMenuDestroyed() = 0;
    virtual void SetMainMenuActive(bool active) = 0;
};
class GameAudioModule : public IGameAudioModule {
public:
    static constexpr ZUN::TypeDescriptor kOwn{"GameAudioModule", &IGameAudioModule::kType};
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kOwn; }
    void OnGameModeCreated() override { ++m_iModes; }
    void OnGameModeDestroyed() override { --m_iModes; }
    void SetGameModeActive(bool active) override { m_bModeActive = active; }
    void OnRaceCreated() override { ++m_iRaces; }
    void OnRaceDestroyed() override { --m_iRaces; }
    void SetRaceActive(bool active) override { m_bRaceActive = active; }
    void OnMainMenuCreated() override { ++m_iMainMenus; }
    void OnMainMenuDestroyed() override { --m_iMainMenus; }
    void SetMainMenuActive(bool active) override { m_bMainMenuActive = active; }
    int32_t GetGameModeCount() const { return m_iModes; }
    bool IsGameModeActive() const { return m_bModeActive; }
    int32_t GetRaceCount() const { return m_iRaces; }
    bool IsRaceActive() const { return m_bRaceActive; }
    int32_t GetMainMenuCount() const { return m_iMainMenus; }
    bool IsMainMenuActive() const { return m_bMainMenuActive; }

private:
    int32_t m_iModes = 0;
    int32_t m_iRaces = 0;
    int32_t m_iMainMenus = 0;
    bool m_bModeActive = false;
    bool m_bRaceActive = false;
    bool m_bMainMenuActive = false;
};

class IResources3dModule : public IModule {
public:
    static constexpr const ZUN::TypeDescriptor& kType = ZUN::kIResources3dModuleTypeDescriptor;
    // The graphics-quality block of the game settings reaches the 3D resources.
    virtual void ApplyGraphicsSettings() = 0;
    // The menus' 3D scene is built and can be shown.
    virtual bool IsMenuSceneReady() const = 0;
};
// Headless there is no menu scene to build: it is ready unless a test holds it back.
class Resources3dModule : public IResources3dModule {
public:
    static constexpr ZUN::TypeDescriptor kOwn{"Resources3dModule", &IResources3dModule::kType};
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kOwn; }
    void ApplyGraphicsSettings() override { ++m_iGraphicsApplied; }
    bool IsMenuSceneReady() const override { return m_bMenuSceneReady; }
    void SetMenuSceneReady(bool ready) { m_bMenuSceneReady = ready; }
    int32_t GetGraphicsAppliedCount() const { return m_iGraphicsApplied; }

private:
    bool m_bMenuSceneReady = true;
    int32_t m_iGraphicsApplied = 0;
};

class ISaveSystemModule : public IModule {
public:
    static constexpr const ZUN::TypeDescriptor& kType = ZUN::kISaveSystemModuleTypeDescriptor;
};
// The game's way to the save system: the package files the controllers bind their records
// to (through the save layer, which writes and reads them with its flows), and the slot
// listings they ask for (shown once the slot list exists).
class SaveSystemModule : public ISaveSystemModule {
public:
    static constexpr ZUN::TypeDescriptor kOwn{"SaveSystemModule", &ISaveSystemModule::kType};
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kOwn; }

    struct SlotListing {
        ZUN::CObjectId package;
        ZUN::CObjectId view;
        std::string converter;
    };

    SaveSystemModule() = default;
    // The binders the save layer took are unbound there (and deleted by it).
    ~SaveSystemModule() override;
    SaveSystemModule(const SaveSystemModule&) = delete;
    SaveSystemModule& operator=(const SaveSystemModule&) = delete;

    // The binder of a package's file, made on the first call and bound in the save layer;
    // the owner sets its object. A package the layer does not know keeps its binder here.
    SaveSystem::MetadataTargetBinder* BindFile(const ZUN::CObjectId& package, const ZUN::CObjectId& file);
    // Whether the save layer holds the file's binder.
    bool IsBoundInLayer(const ZUN::CObjectId& package, const ZUN::CObjectId& file) const;
    // Null when the file has no binding.
    SaveSystem::MetadataTargetBinder* FindBinding(const ZUN::CObjectId& package, const ZUN::CObjectId& file) const;
    size_t GetBindingCount() const { return m_bindings.size(); }
    void ListSlots(const ZUN::CObjectId& package, const ZUN::CObjectId& view, const char* converter);
    const std::vector<SlotListing>& GetSlotListings() const { return m_listings; }

private:
    struct Binding {
        ZUN::CObjectId package;
        ZUN::CObjectId file;
        SaveSystem::MetadataTargetBinder* binder = nullptr; // made with MemNew
        bool inLayer = false; // the layer owns it; otherwise this module does
    };
    std::vector<Binding> m_bindings;
    std::vector<SlotListing> m_listings;
};
