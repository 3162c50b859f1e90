// The one door through which the game saves, loads, deletes, counts and lists its saved
// data. A caller names a package (a kind of saved data of the core configuration) and a
// flow (a named list of steps of the flows file), hands over an operation handle and polls
// it each frame, or subscribes to it. One flow runs at a time on the main thread, one step
// per frame; the storage work runs on the core's worker.
//
// Set-up, once, on the main thread:
//   SaveSystemLayer* layer = SaveSystemLayer::GetInstance();
//   layer->SetDialogDispatcher(dispatcher);
//   layer->SetRootFolder(applicationDataFolder);
//   layer->Initialize();
//   layer->LoadConfiguration("Data/Saves/SaveSystemLayer.xml");
//   layer->PreparePackages();
// then layer->Update() every frame.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "libs/genericlib/ObjectId.h"
#include "libs/genericlib/Singleton.h"
#include "libs/savesystem/EResult.h"

class IMessageDispatcher;

namespace SaveSystem {

class BaseTargetBinder;
class BindingTable;
class FlowRunner;
class IItemSelectionUI;
class LayerState;
class OperationHandle;
class SaveSystemCore;
class SerializerTable;
struct PackageDescriptor;

class SaveSystemLayer : public ZUN::TSingleton<SaveSystemLayer> {
public:
    static constexpr size_t kMaxFileName = 254;
    static constexpr size_t kMaxInstanceName = 127;
    static constexpr int32_t kMaxSlot = 255;

    SaveSystemLayer();
    ~SaveSystemLayer() override;
    SaveSystemLayer(const SaveSystemLayer&) = delete;
    SaveSystemLayer& operator=(const SaveSystemLayer&) = delete;

    void SetDialogDispatcher(IMessageDispatcher* dispatcher);
    void SetItemSelectionUI(IItemSelectionUI* selection);
    IMessageDispatcher* GetDialogDispatcher() const { return m_pDispatcher; }
    IItemSelectionUI* GetItemSelectionUI() const { return m_pItemSelection; }
    // The user's save root: the saves live in its folder "Saves".
    void SetRootFolder(const char* path);
    void Initialize();
    // Reads the layer file and the core and flows files it names; false (with the reason)
    // only when the layer file cannot be read. A core or flows file that cannot be read
    // leaves that part empty; its reason is in GetWarnings.
    bool LoadConfiguration(const char* fileName, std::string* error = nullptr);
    bool PreparePackages();

    // Starts a flow for the package (the empty id: no package). While a flow runs nothing
    // happens; a null handle is ignored. The outcome is in the handle: 0 while it runs, 11
    // for an unknown flow, 4 when autosave is off and the flow is not one that runs anyway.
    void StartOperation(OperationHandle* handle, const ZUN::CObjectId& packageId, const ZUN::CObjectId& flowId,
                        const char* instanceName = nullptr);
    bool IsBusy() const;
    // The frame's step of the running flow.
    void Update();
    // Abandons everything (the player's profile changed): the running flow ends with 6,
    // autosave is on again and no package has a current instance.
    void Reset();

    bool IsAutosaveEnabled() const;
    // On always; off when forced or when the platform turns autosave off on errors.
    void SetAutosaveEnabled(bool enable, bool force);
    void SetPackageBinding(const ZUN::CObjectId& packageId, bool necessary);
    const PackageDescriptor* GetPackageDescriptor(const ZUN::CObjectId& packageId) const;
    // The package's "Name" followed by the suffix. False (out empty) for an unknown package,
    // or a suffix given to a package that is not multi-instance or an empty suffix; false
    // with the composed name when it holds anything but letters, digits, "-" and "_".
    bool MakeInstanceName(std::string& out, const ZUN::CObjectId& packageId, const char* suffix) const;
    // The package's registered instances; with a filter only those whose name (the
    // package's "Name" taken off) contains it; a multi-slot package counts each present slot
    // from `firstSlot` to `lastSlot` (-1: "NumSlots" - 1, never above 255).
    int32_t CountInstances(const ZUN::CObjectId& packageId, const char* nameFilter = nullptr, int32_t firstSlot = 0,
                           int32_t lastSlot = -1) const;
    // The instances whose name, the package's "Name" taken off, is exactly `name` (each
    // present slot counted in a multi-slot package): "RallyAon2" does not count "RallyAon21".
    int32_t CountInstancesNamed(const ZUN::CObjectId& packageId, const char* name) const;

    // The table takes the binder (made with MemNew) when it answers true.
    bool BindTarget(const ZUN::CObjectId& packageId, const ZUN::CObjectId& fileId, BaseTargetBinder* binder);
    void UnbindTarget(BaseTargetBinder* binder);
    BaseTargetBinder* GetBinder(const ZUN::CObjectId& packageId, const ZUN::CObjectId& fileId) const;
    SerializerTable& GetSerializers();

    SaveSystemCore& GetCore() { return *m_pCore; }
    LayerState& GetLayerState() { return *m_pState; }
    FlowRunner& GetFlowRunner() { return *m_pRunner; }
    BindingTable& GetBindings() { return *m_pBindings; }
    const std::vector<std::string>& GetWarnings() const { return m_warnings; }

private:
    // Counts the package's instances whose name, the package's "Name" taken off, contains
    // `filter` (or equals it when exact; no filter: all), each present slot of a multi-slot
    // package from `firstSlot` to `lastSlot` once.
    int32_t CountMatching(const ZUN::CObjectId& packageId, const char* filter, bool exact, int32_t firstSlot,
                          int32_t lastSlot) const;
    IMessageDispatcher* m_pDispatcher = nullptr;
    IItemSelectionUI* m_pItemSelection = nullptr;
    std::unique_ptr<LayerState> m_pState;
    std::unique_ptr<FlowRunner> m_pRunner;
    std::unique_ptr<BindingTable> m_pBindings;
    std::unique_ptr<SaveSystemCore> m_pCore;
    std::vector<std::string> m_warnings;
};

} // namespace SaveSystem
