// The modules of the start-up controller, reachable from every later controller: profile
// changes and game invitations forwarded to the phase that is active, the menu resource
// preload, music, game-audio notices, the 3D resources and the save system. Each interface
// is what callers ask for; the classes here carry what the flow needs of them so far.
#pragma once
#include <cstdint>

#include <memory>
#include <string>
#include <vector>

#include "fsm/FSMMenuStateEventsObserver.h"
#include "game/flow/machine/MacroController.h"
#include "game/flow/modules/DefaultMenuResourcesPreload.h"
#include "game/flow/modules/GameAudioModule.h"
#include "game/flow/modules/IMusicGame.h"
#include "game/flow/modules/IResources3dModule.h"
#include "game/flow/modules/Resources3dModule.h"
#include "game/flow/modules/InviteModule.h"
#include "game/flow/modules/ProfileChangeModule.h"
#include "game/savegame/SaveItemSelectionUI.h"
#include "libs/gamelib/RaceFactory.h"
#include "libs/genericlib/Publisher.h"
#include "libs/savesystem/MetadataTargetBinder.h"
#include "libs/savesystem/RawBufferTargetBinder.h"
#include "libs/savesystem/OperationHandle.h"

namespace SaveSystem {
class BaseTargetBinder;
struct PackageDescriptor;
class SaveSystemLayer;
}

// The menus' and modes' music: the sound manager plays the track, the module remembers the
// current and the previous one.
class MusicGame : public IMusicGame {
public:
    static constexpr ZUN::TypeDescriptor kOwn{"MusicGame", &IMusicGame::kType};
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kOwn; }
    void PlayTrack(int32_t track) override;
    void Stop() override;
    void Resume() override;
    // -1: none.
    int32_t GetCurrentTrack() const { return m_iCurrent; }
    int32_t GetPreviousTrack() const { return m_iPrevious; }

private:
    int32_t m_iCurrent = -1;
    int32_t m_iPrevious = -1;
};

// A save helper: what a queued save operation asks of the game around it.
class ISaveOperationProvider {
public:
    virtual ~ISaveOperationProvider() = default;
    // The operation is about to start; `extra` is the id queued with it.
    virtual void Prepare(const ZUN::CObjectId& extra) = 0;
    // The instance-name suffix of the operation; null: none.
    virtual const char* GetNamePattern() const = 0;
    // The slot the operation works on (-1: none).
    virtual int32_t GetRequestValue() const = 0;
    // The operation ended, or the queue was reset while it was prepared.
    virtual void OnCompleted() = 0;
};

// Told once how a whole save queue went: the id of "SUCCESS", "DELETED", "DISABLED",
// "SKIPPED", "ABORTED", "BACK", "EMPTY" or "FAILED" (anything else: the player was told).
class ISaveResultListener {
public:
    virtual ~ISaveResultListener() = default;
    virtual void OnSaveResult(const ZUN::CObjectId& result) = 0;
};

// The save-system layer as the save queue uses it; the game's goes to the layer singleton.
class ISaveLayerAccess {
public:
    virtual ~ISaveLayerAccess() = default;
    virtual bool IsBusy() const = 0;
    virtual void StartOperation(SaveSystem::OperationHandle& request, const ZUN::CObjectId& package,
                                const ZUN::CObjectId& flow, const char* instanceName) = 0;
    virtual void SetAutosaveEnabled(bool enable, bool force) = 0;
    // Whether the layer saves by itself (autosave on); a layer without the switch says yes.
    virtual bool IsAutosaveEnabled() const { return true; }
    // The package's instance name with the suffix; false when the layer cannot make one.
    virtual bool MakeInstanceName(std::string& out, const ZUN::CObjectId& package, const char* suffix) const = 0;
    // Null for a package the layer does not know.
    virtual const SaveSystem::PackageDescriptor* GetPackageDescriptor(const ZUN::CObjectId& package) const = 0;
    // A file of a package bound to the caller's data; false when the layer keeps no bindings.
    // The game's layer takes a binder it bound: UnbindTarget deletes it.
    virtual bool BindTarget(const ZUN::CObjectId& package, const ZUN::CObjectId& file, SaveSystem::BaseTargetBinder* binder)
    {
        return false;
    }
    virtual void UnbindTarget(SaveSystem::BaseTargetBinder* binder) {}
    // Tells the player that a save or load of the package did not happen (the dialog with an
    // "Ok" button); why, for the log: the save device's last reason.
    virtual void ShowFailure(const ZUN::CObjectId& dialog, const ZUN::CObjectId& package) {}
    // Closes the failure notice and gives its objects back to the dialog dispatcher: the
    // module that showed it goes, and the dispatcher may go before the program ends.
    virtual void CloseFailure() {}
    virtual std::string DescribeLastFailure() const { return {}; }

    // The one that goes to the layer singleton.
    static ISaveLayerAccess& Game();
};

class ISaveSystemModule : public IModule {
public:
    static constexpr const ZUN::TypeDescriptor& kType = ZUN::kISaveSystemModuleTypeDescriptor;

    // Queues (package, flow) with the helper registered under `provider`; false, nothing
    // queued, when no helper is registered under it.
    virtual bool EnqueueRegistered(const ZUN::CObjectId& package, const ZUN::CObjectId& flow,
                                   const ZUN::CObjectId& provider, const ZUN::CObjectId& extra) = 0;
    // Queues (package, flow) with an instance name (null: none), a slot (-1: none) and a
    // helper (null: none). Always true.
    virtual bool Enqueue(const ZUN::CObjectId& package, const ZUN::CObjectId& flow, const char* name,
                         int32_t requestValue, ISaveOperationProvider* provider, const ZUN::CObjectId& extra) = 0;
    virtual void SetListener(ISaveResultListener* listener) = 0;
    // A second helper under one id replaces the first.
    virtual void RegisterProvider(const ZUN::CObjectId& id, ISaveOperationProvider* provider) = 0;
    virtual void UnregisterProvider(const ZUN::CObjectId& id) = 0;
    // A helper that goes away: the id is freed only while it still names this helper (a
    // later owner of the id keeps it), and queued operations forget the helper.
    virtual void UnregisterProvider(const ZUN::CObjectId& id, ISaveOperationProvider* provider) { UnregisterProvider(id); }
    // Once per frame while a queue runs: ends the finished operation, starts the next, and
    // tells the listener when the queue is done.
    virtual void Update() = 0;
    // Drops the queue and goes back to idle.
    virtual void Reset() = 0;
    virtual void SetUserValue(int32_t value) = 0;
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

    // The result codes that end a queue and the name each is reported under.
    static constexpr int32_t kResultSuccess = 2;
    static constexpr int32_t kResultSkipped = 5;
    static constexpr int32_t kResultAborted = 6;
    // Data of a later version of the game: kept, autosave stopped so that it is never
    // written over.
    static constexpr int32_t kResultNewerVersion = 28;
    // The dialogs of a queue that ended in a failure.
    static constexpr ZUN::CObjectId kFailedDialog{"SAVEGAME_OPERATION_FAILED"};
    static constexpr ZUN::CObjectId kNewerVersionDialog{"SAVEGAME_NEWER_VERSION_ERROR"};

    // Registers the game's creators (RegisterGameCreators), makes the slot list and installs it.
    SaveSystemModule();
    // The game's save behaviours (photo save, ghost save and load) replace any creator
    // registered under their class ids before; the slot headers' converters of the five saved
    // modes join the converter registry where their id has no creator yet.
    static void RegisterGameCreators();
    // The binders the save layer took are unbound there (and deleted by it).
    ~SaveSystemModule() override;
    SaveSystemModule(const SaveSystemModule&) = delete;
    SaveSystemModule& operator=(const SaveSystemModule&) = delete;

    // The binder of a package's file, made on the first call and bound in the save layer;
    // the owner sets its object. A package the layer does not know keeps its binder here.
    SaveSystem::MetadataTargetBinder* BindFile(const ZUN::CObjectId& package, const ZUN::CObjectId& file);
    // The same for a file that holds a memory block ("Contains" memory); the owner gives
    // it the block.
    SaveSystem::RawBufferTargetBinder* BindMemoryFile(const ZUN::CObjectId& package, const ZUN::CObjectId& file);
    SaveSystem::RawBufferTargetBinder* FindMemoryBinding(const ZUN::CObjectId& package, const ZUN::CObjectId& file) const;
    // Whether the save layer holds the file's binder.
    bool IsBoundInLayer(const ZUN::CObjectId& package, const ZUN::CObjectId& file) const;
    // Null when the file has no binding.
    SaveSystem::MetadataTargetBinder* FindBinding(const ZUN::CObjectId& package, const ZUN::CObjectId& file) const;
    size_t GetBindingCount() const { return m_bindings.size(); }
    // Also registers the package with the slot list (its page and its converter's id).
    void ListSlots(const ZUN::CObjectId& package, const ZUN::CObjectId& view, const char* converter);
    // The slot list the save flows ask the player through: made with the module, its page
    // "ItemSelectionUIView" registered, installed in the save layer while the module lives.
    SaveGame::SaveItemSelectionUI* GetItemSelection() const { return m_pItemSelection.get(); }
    // False when the page id is registered already (the first loader stays) or there is no
    // memory; otherwise the page's loader of a slot-list page opening that movie.
    bool RegisterPageLoader(const char* pageName, const ZUN::CObjectId& pageId);
    // Null when none is registered under the id.
    SaveGame::SaveItemSelectionUI::BasePageLoaderWrapper* FindPageLoader(const ZUN::CObjectId& pageId) const;
    const std::vector<SlotListing>& GetSlotListings() const { return m_listings; }

    // The save queue.
    bool EnqueueRegistered(const ZUN::CObjectId& package, const ZUN::CObjectId& flow, const ZUN::CObjectId& provider,
                           const ZUN::CObjectId& extra) override;
    bool Enqueue(const ZUN::CObjectId& package, const ZUN::CObjectId& flow, const char* name, int32_t requestValue,
                 ISaveOperationProvider* provider, const ZUN::CObjectId& extra) override;
    void SetListener(ISaveResultListener* listener) override { m_pListener = listener; }
    void RegisterProvider(const ZUN::CObjectId& id, ISaveOperationProvider* provider) override;
    void UnregisterProvider(const ZUN::CObjectId& id) override;
    void UnregisterProvider(const ZUN::CObjectId& id, ISaveOperationProvider* provider) override;
    void Update() override;
    void Reset() override;
    void SetUserValue(int32_t value) override { m_iUserValue = value; }
    int32_t GetUserValue() const { return m_iUserValue; }

    // The queue's ending for a result code: stored; true when the code lets the queue go on
    // (2 and 5).
    bool SetRequestType(int32_t code);
    // Reports the stored code to the listener: 2 first switches autosave on, 6 off; every
    // code other than 2, 3, 4, 5, 6, 8 and 9 is a failure: the player is shown it, autosave
    // goes off as on any error (always for 28) and the listener hears "FAILED".
    void RunRequest();
    // Failures shown to the player so far, and the last one's code (0: none).
    int32_t GetFailureCount() const { return m_iFailures; }
    int32_t GetLastFailure() const { return m_iLastFailure; }

    // The layer the queue talks to; null: the layer singleton again.
    void SetLayerAccess(ISaveLayerAccess* layer);
    SaveSystem::OperationHandle& GetRequest() { return *m_pRequest; }
    size_t GetQueueLength() const { return m_queue.size(); }
    int32_t GetCurrentIndex() const { return m_iCurrent; }
    // The entry whose operation waits for the busy layer; -1 when none.
    int32_t GetWaitingIndex() const { return m_bStartPending ? m_iCurrent : -1; }
    const std::string& GetOperationName() const { return m_operationName; }

private:
    struct Entry {
        ZUN::CObjectId package;
        ZUN::CObjectId flow;
        ZUN::CObjectId extra;
        std::string name;
        bool hasName = false;
        int32_t requestValue = -1;
        ISaveOperationProvider* provider = nullptr;
    };
    struct Provider {
        ZUN::CObjectId id;
        ISaveOperationProvider* provider;
    };
    void StartEntry(size_t index);
    void TryStart();

    std::string m_operationName;
    std::vector<Entry> m_queue;
    int32_t m_iCurrent = -1;
    ISaveResultListener* m_pListener = nullptr;
    bool m_bAdvance = true;
    // The current entry was not started because the layer was busy; it starts when the
    // layer is free.
    bool m_bStartPending = false;
    int32_t m_iLastResult = kResultSuccess;
    std::unique_ptr<SaveSystem::OperationHandle> m_pRequest;
    int32_t m_iNotified = -1;
    int32_t m_iUserValue = 0;
    std::vector<Provider> m_providers; // sorted by id
    ISaveLayerAccess* m_pLayer = nullptr;
    int32_t m_iFailures = 0;
    int32_t m_iLastFailure = 0;
    ZUN::CObjectId m_lastPackage;

    struct Binding {
        ZUN::CObjectId package;
        ZUN::CObjectId file;
        SaveSystem::BaseTargetBinder* binder = nullptr; // made with MemNew
        bool inLayer = false; // the layer owns it; otherwise this module does
    };
    std::vector<Binding> m_bindings;
    std::vector<SlotListing> m_listings;
    // A new binder of the package's file, bound in the layer and kept.
    template <typename Binder>
    Binder* AddBinding(const ZUN::CObjectId& package, const ZUN::CObjectId& file);
    SaveSystem::BaseTargetBinder* FindAnyBinding(const ZUN::CObjectId& package, const ZUN::CObjectId& file) const;

    // Installs the slot list in the layer (once it exists).
    void InstallItemSelection(SaveSystem::SaveSystemLayer* layer);
    std::unique_ptr<SaveGame::SaveItemSelectionUI> m_pItemSelection;
    struct PageLoader {
        ZUN::CObjectId id;
        std::unique_ptr<SaveGame::SaveItemSelectionUI::BasePageLoaderWrapper> loader;
    };
    std::vector<PageLoader> m_pageLoaders; // by id
};
