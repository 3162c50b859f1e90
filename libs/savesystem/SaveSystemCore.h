// The storage work of the save system: requests are prepared against the configured
// packages, then run at once or on the "SaveSystemCore" worker thread, one at a time; the
// outcome reaches the requester through the request's status.
//
// The worker never touches the game's objects. A save takes its bytes on the requester's
// thread when it runs (each bound object's "OnPreSave" and encoding), so what is written is
// one moment's state; the worker only writes them. A load's worker reads and checks the
// stored bytes; the requester's thread then checks them against the objects and applies
// them all, or none when one is refused (Update, once a frame, or WaitForWorker).
#pragma once
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "libs/savesystem/EResult.h"
#include "libs/savesystem/OperationRequest.h"
#include "libs/savesystem/PC_SaveDevice.h"
#include "libs/savesystem/PackageDescriptor.h"
#include "libs/savesystem/PackageInstance.h"
#include "libs/savesystem/Serializable.h"
#include "libs/savesystem/SerializerTable.h"
#include "libs/savesystem/TemplateBinderFactory.h"

namespace ZUN {
class CThread;
}

namespace SaveSystem {

class SaveSystemCore {
public:
    // The worker's stack.
    static constexpr size_t kWorkerStackSize = 256 * 1024;

    SaveSystemCore();
    ~SaveSystemCore();
    SaveSystemCore(const SaveSystemCore&) = delete;
    SaveSystemCore& operator=(const SaveSystemCore&) = delete;

    // Reads the packages, the platform properties and the title from the core
    // configuration and hands the packages to the device. False with the reason when the
    // file cannot be read.
    bool ReadCoreConfiguration(const char* path, std::string* error = nullptr);
    // The same from descriptors already made (tools, tests).
    void SetPackages(std::vector<PackageDescriptor> packages);
    // The user's save root; the saves go into its "Saves" folder. The core starts with the
    // engine's (ZUN::GetSaveRoot); without one nothing is saved (26).
    void SetRoot(const std::string& saveRoot) { m_device.SetRoot(saveRoot); }

    // Fills the request and sets its status to 27 (prepared) or 23 (refused).
    void PrepareRequest(OperationRequest* request, const ZUN::CObjectId& packageId, int32_t kind,
                        const RequestFilter* filter, int32_t mask, const char* name, int32_t slot);
    void PrepareModeRequest(OperationRequest* request, int32_t mode);
    // 1 when the worker was started, else the final code (refusals: 23, 26, 19, which
    // leave the status as it was).
    EResult Run(OperationRequest* request, bool asynchronous);
    // Runs the request on the calling thread.
    EResult Execute(OperationRequest* request);
    bool IsBusy() const { return m_bBusy.load(); }
    // Whether a worker thread is held (running, or returned and not yet joined).
    bool HasWorker() const { return m_pWorker != nullptr; }
    // The requester's thread, once a frame: a load whose bytes the worker has read is
    // applied here and its outcome reported. On the frame clock (a headless run at a fixed
    // frame time) the first Update after a request started waits for the worker and reports
    // the outcome of every kind of request, in that same frame on every run.
    void Update();
    // Waits for the last worker to end (tests, shutdown); a load it read is applied on the
    // calling thread.
    void WaitForWorker();

    const PackageDescriptor* FindPackage(const ZUN::CObjectId& packageId) const;
    // The package's "IsNecessary" flag, set by the game modes that use it; nothing in the
    // save system acts on it. Unknown ids are ignored.
    void SetPackageNecessary(const ZUN::CObjectId& packageId, bool necessary);
    const std::vector<PackageDescriptor>& GetPackages() const { return m_packages; }
    PC_SaveDevice& GetDevice() { return m_device; }
    SerializerTable& GetSerializerTable() { return m_table; }
    const PlatformProperties& GetPlatformProperties() const { return m_properties; }
    const TextEntryRef& GetTitleName() const { return m_titleName; }
    int32_t CountInstances(const ZUN::CObjectId& packageId);

private:
    // One request while it runs: its package instance with the targets it took.
    struct Work {
        OperationRequest* request = nullptr;
        PackageInstance instance;
        TemplateBinderPtr madeTemplate;
        EnumerationTemplate* tpl = nullptr;
        EResult performed = kResultIdle;
    };
    static uint32_t WorkerProcedure(void* argument);
    // The requester's thread: the instance and its targets, the sizes and a save's bytes.
    EResult Stage(Work& work);
    // The storage work (the worker's part).
    EResult Perform(Work& work);
    // The requester's thread: a load that was read is applied whole or not at all.
    EResult Complete(Work& work, EResult performed);
    EResult ApplyLoad(PackageInstance& instance);
    // Stage, Perform and Complete on the calling thread.
    EResult RunHere(OperationRequest* request);
    // The load the worker read: applied, the core freed and the requester told.
    void CompleteStagedLoad();
    // Sets the status and tells the requester.
    EResult Finish(OperationRequest* request, EResult result);
    std::unique_ptr<ElementTarget> MakeTarget(const SaveFileDescriptor& file, bool bytesOnly);

    TextEntryRef m_titleName;
    std::atomic<bool> m_bBusy{false};
    std::unique_ptr<ZUN::CThread> m_pWorker;
    // The request on the worker (or the last one it ran).
    std::unique_ptr<Work> m_pWork;
    // The worker has read a load (or, in lock-step, finished any request) that waits for the
    // requester's thread.
    std::atomic<bool> m_bLoadRead{false};
    // The worker has returned: the requester's next Update joins it, so that no finished
    // worker outlives the frame after it (a program that ends without destroying the core
    // leaves no thread behind).
    std::atomic<bool> m_bWorkerDone{false};
    // The worker was started on the frame clock: the requester's next Update waits for it
    // and reports its outcome, so that a save takes the same frames however slow the disk.
    bool m_bLockStep = false;
    PlatformProperties m_properties;
    std::vector<PackageDescriptor> m_packages; // sorted by package id
    PC_SaveDevice m_device;
    SerializerTable m_table;
    SerializableSerializer m_serializableSerializer;
};

} // namespace SaveSystem
