// Preparing and running save requests.
#include "libs/savesystem/SaveSystemCore.h"

#include <algorithm>

#include "libs/savesystem/BaseTargetBinder.h"
#include "libs/savesystem/CoreConfigurationReader.h"
#include "libs/savesystem/FileElementTarget.h"
#include "libs/savesystem/MemBufferElementTarget.h"
#include "libs/savesystem/MetadataElementTarget.h"
#include "libs/savesystem/OperationStatus.h"
#include "libs/savesystem/PackageInstance.h"
#include "libs/savesystem/SelectableList.h"
#include "libs/savesystem/TemplateBinderFactory.h"
#include "platform/engine/ClockAdvance.h"
#include "platform/engine/FilePaths.h"
#include "platform/engine/Thread.h"

namespace SaveSystem {

namespace {

// The name a request carries for an instance still to be made; never a valid name, so the
// device makes one.
constexpr const char* kNewSaveInstance = "NewSaveInstance";

// Runs save requests in steps: a Prepare method validates the request and makes its targets, Stage
// moves them into a PackageInstance, Perform calls the device, and Complete applies what a load
// has read. Stage runs on the caller's thread and takes the bytes to be saved there, so an
// asynchronous worker works on copies. Run lets one request through at a time by means of m_bBusy.
// A load read by a worker waits for Update or WaitForWorker, which apply it on their caller's
// thread. Each run ends in Finish, which sets the status and notifies.
bool FilterHasFile(const RequestFilter* filter, const ZUN::CObjectId& id)
{
    return !filter || filter->files.empty() ||
           std::find(filter->files.begin(), filter->files.end(), id) != filter->files.end();
}

} // namespace

// The table gets the address of a serializer that is itself a member, so it lives as long as the
// core does.
SaveSystemCore::SaveSystemCore()
{
    m_table.Register(Serializable::GetMetaClass(), &m_serializableSerializer);
    m_device.SetRoot(ZUN::GetSaveRoot());
}

// The worker uses this object, so it must have ended before the members go. A load that was read
// but not yet applied is completed here too, its notification included.
SaveSystemCore::~SaveSystemCore()
{
    WaitForWorker();
}

// Everything is read into a separate reader first: when reading fails, the present properties,
// title and packages stay as they were.
bool SaveSystemCore::ReadCoreConfiguration(const char* path, std::string* error)
{
    CoreConfigurationReader reader;
    if (!reader.Read(path, error)) return false;
    m_properties = reader.m_properties;
    m_titleName = reader.m_titleName;
    SetPackages(std::move(reader.m_packages));
    return true;
}

// FindPackage searches by halves and needs this order. Pointers it returned earlier point into the
// old list and must not be used after this call.
void SaveSystemCore::SetPackages(std::vector<PackageDescriptor> packages)
{
    std::stable_sort(packages.begin(), packages.end(),
                     [](const PackageDescriptor& a, const PackageDescriptor& b) { return a.packageId < b.packageId; });
    m_packages = std::move(packages);
    m_device.Initialise(m_packages);
}

// lower_bound gives the first entry not below the id, which may be a different package, hence the
// second comparison. An unknown id gives null.
const PackageDescriptor* SaveSystemCore::FindPackage(const ZUN::CObjectId& packageId) const
{
    auto it = std::lower_bound(m_packages.begin(), m_packages.end(), packageId,
                               [](const PackageDescriptor& p, const ZUN::CObjectId& id) { return p.packageId < id; });
    return it != m_packages.end() && it->packageId == packageId ? &*it : nullptr;
}

// Goes through the whole list, so entries that share an id are all changed.
void SaveSystemCore::SetPackageNecessary(const ZUN::CObjectId& packageId, bool necessary)
{
    for (PackageDescriptor& p : m_packages)
        if (p.packageId == packageId) p.isNecessary = necessary;
}

// A result of 0 means either no instances or a device that could not count them; use a kCount
// request to tell the two apart.
int32_t SaveSystemCore::CountInstances(const ZUN::CObjectId& packageId)
{
    int32_t count = 0;
    return m_device.Count(packageId, count) == kResultSuccess ? count : 0;
}

// With bytesOnly, each known kind of content lands in a memory buffer, with no object or file
// behind it. An unknown kind gives null, and the callers then leave that file without a target.
std::unique_ptr<ElementTarget> SaveSystemCore::MakeTarget(const SaveFileDescriptor& file, bool bytesOnly)
{
    switch (file.contains) {
    case kContentSerializable:
        if (bytesOnly) return std::make_unique<MemBufferElementTarget>();
        return std::make_unique<MetadataElementTarget>(m_table);
    case kContentMemory: return std::make_unique<MemBufferElementTarget>();
    case kContentFile: {
        if (bytesOnly) return std::make_unique<MemBufferElementTarget>();
        auto target = std::make_unique<FileElementTarget>();
        target->SetPath(file.defaultTarget);
        return target;
    }
    default: return nullptr;
    }
}

// The outcome is read from the request's status: kResultPrepared lets Run accept it,
// kResultRefused does not. Without a status there is nowhere to report, so nothing happens.
void SaveSystemCore::PrepareRequest(OperationRequest* request, const ZUN::CObjectId& packageId, int32_t kind,
                                    const RequestFilter* filter, int32_t mask, const char* name, int32_t slot)
{
    if (!request || !request->m_pStatus) return;
    OperationStatus& status = *request->m_pStatus;
    status.Reset();
    // Only the pointer is kept. An enumeration reads the filter again in Stage and in Perform,
    // possibly on the worker, so it must live until the request has finished.
    request->m_pFilter = filter;
    auto refuse = [&] { status.SetStatus(kResultRefused); };

    const PackageDescriptor* package = nullptr;
    // Relies on the order of the enumerators: those from kCheckSpace to kEnumerate need a known
    // package. kCount and kCheck go on with a null package.
    if (kind >= OperationRequest::kCheckSpace && kind <= OperationRequest::kEnumerate) {
        package = FindPackage(packageId);
        if (!package) return refuse();
    } else if (kind == OperationRequest::kCount || kind == OperationRequest::kCheck) {
        package = FindPackage(packageId);
    } else if (kind != OperationRequest::kPlatformList) {
        return refuse();
    }
    request->m_packageId = packageId;
    request->m_iFileMask = mask;
    request->m_iKind = kind;
    request->m_iSlot = slot;

    // A given name becomes a file name: plain characters only, 1 to 31 of them.
    const std::string given = name ? name : "";
    if (!given.empty() && !PC_SaveDevice::IsPlainName(given)) return refuse();
    switch (kind) {
    case OperationRequest::kCheckSpace:
    case OperationRequest::kSave:
        request->m_instanceName = given.empty() ? kNewSaveInstance : given;
        // A package of several slots needs one named, and a slot that is given must exist: with a
        // slotCount of 3, slots 0 to 2 pass and 3 is refused. Otherwise a negative slot is
        // accepted.
        if (package->isMultiSlot && slot < 0) return refuse();
        if (slot >= 0 && uint32_t(slot) >= package->slotCount) return refuse();
        break;
    case OperationRequest::kLoad:
    case OperationRequest::kDelete:
        if (package->isMultiInstance && given.empty()) return refuse();
        // Loading needs an exact slot, while a delete may pass a negative one on to the device.
        if (package->isMultiSlot) {
            if (kind == OperationRequest::kLoad && (slot < 0 || uint32_t(slot) >= package->slotCount)) return refuse();
            if (kind == OperationRequest::kDelete && slot >= 0 && uint32_t(slot) >= package->slotCount) return refuse();
        }
        request->m_instanceName = given;
        break;
    default: request->m_instanceName = given; break;
    }

    if (kind == OperationRequest::kEnumerate) {
        // An end of 0 or less sets no limit to compare with. First 4 with end 5 passes; 5 with 5
        // is refused as an empty range.
        if (filter && filter->endInstance > 0 && filter->firstInstance >= filter->endInstance) return refuse();
        // Listed names become file names as well.
        if (filter && !std::all_of(filter->names.begin(), filter->names.end(), PC_SaveDevice::IsPlainName))
            return refuse();
        // An enumeration gets no targets here; Stage makes them once it knows whether there is a
        // template.
        status.SetStatus(kResultPrepared);
        return;
    }
    // A kCheck may have arrived without a package, and the loop below reads package->files.
    const bool withTargets = kind == OperationRequest::kCheckSpace || kind == OperationRequest::kSave ||
                             kind == OperationRequest::kLoad || (kind == OperationRequest::kCheck && package);
    if (withTargets) {
        for (size_t i = 0; i < package->files.size(); ++i) {
            const SaveFileDescriptor& file = package->files[i];
            // Internal files are not offered to the requester; Stage gives them their targets when
            // saving.
            if (file.type & kFileTypeInternal) continue;
            // Only a load may leave files out. A save needs a target for each file, or Stage
            // refuses it.
            if (kind == OperationRequest::kLoad && (!(file.type & mask) || !FilterHasFile(filter, file.id))) continue;
            std::unique_ptr<ElementTarget> target = MakeTarget(file, false);
            if (!target) continue;
            target->SetFileId(file.id);
            // Stage uses this index to put the target back beside its file, since skipped files
            // make the positions in m_targets differ.
            target->SetFileIndex(int32_t(i));
            request->m_contents[file.id] = file.contains;
            request->m_targets.push_back(std::move(target));
        }
        // For a load the texts count as part of the header, so a mask without kFileTypeHeader
        // leaves them out.
        const bool texts = kind != OperationRequest::kLoad || (mask & kFileTypeHeader);
        auto addText = [&](const ZUN::CObjectId& id) {
            auto target = std::make_unique<TextDeviceTarget>();
            target->SetFileId(id);
            request->m_specialTargets[id] = std::move(target);
        };
        if (texts && package->hasUserDefinedName &&
            (kind != OperationRequest::kLoad || FilterHasFile(filter, CustomNameId())))
            addText(CustomNameId());
        if (texts && package->hasUserDefinedDescription) addText(CustomDescriptionId());
    }
    status.SetStatus(kResultPrepared);
}

// Sets only m_iMode and makes no targets, as these requests act on the device's instance list.
void SaveSystemCore::PrepareModeRequest(OperationRequest* request, int32_t mode)
{
    if (!request || !request->m_pStatus) return;
    request->m_pStatus->Reset();
    if (mode != OperationRequest::kModeFillRegistry && mode != OperationRequest::kModeClearRegistry) {
        request->m_pStatus->SetStatus(kResultRefused);
        return;
    }
    request->m_iMode = mode;
    request->m_pStatus->SetStatus(kResultPrepared);
}

// The refusals before the busy flag is taken return directly, without touching the status or
// notifying. After that, the outcome arrives through Finish, and kResultStarted means it is still
// to come.
EResult SaveSystemCore::Run(OperationRequest* request, bool asynchronous)
{
    if (!request || !request->m_pStatus || request->m_pStatus->GetStatus() != kResultPrepared) return kResultRefused;
    const bool hasMode = request->m_iMode != OperationRequest::kModeNone;
    const bool hasKind = request->m_iKind != OperationRequest::kNone;
    // Exactly one of mode and kind must be set. Neither Prepare method clears the other's field,
    // so a request object prepared for both is turned away here.
    if (hasMode == hasKind) return kResultUnavailable;
    if (hasKind && request->m_iKind != OperationRequest::kPlatformList && request->m_iKind != OperationRequest::kCheck &&
        (request->m_packageId.IsEmpty() || !FindPackage(request->m_packageId)))
        return kResultUnknownPackage;
    // Busy from here until the worker has finished the work: a second request waits its turn.
    bool idle = false;
    // When another request is running, this one keeps its prepared status and can be given to Run
    // again later.
    if (!m_bBusy.compare_exchange_strong(idle, true)) return kResultUnavailable;
    if (!asynchronous) {
        const EResult result = RunHere(request);
        return result;
    }
    auto work = std::make_unique<Work>();
    work->request = request;
    // Done before the thread exists, so that the game's objects are read on the caller's thread.
    const EResult staged = Stage(*work);
    if (staged != kResultSuccess) {
        m_bBusy = false;
        return Finish(request, staged);
    }
    // An earlier worker clears m_bBusy before it ends, so it may still be notifying. Joining it
    // keeps its last store to m_bWorkerDone from landing after the reset below.
    if (m_pWorker) m_pWorker->Join();
    m_pWorker = std::make_unique<ZUN::CThread>();
    m_bWorkerDone = false;
    m_pWork = std::move(work);
    // Held for the whole request, so the worker and Update agree on the mode even if the clock
    // changes meanwhile.
    m_bLockStep = ZUN::IsFrameClock();
    ZUN::CThread::Options options;
    options.stackSize = kWorkerStackSize;
    options.lowerPriority = true;
    options.name = "SaveSystemCore";
    if (m_pWorker->Start(&WorkerProcedure, this, options)) return kResultStarted;
    // The thread could not be started: the work is taken back and done on this thread, and the
    // caller gets the final result instead of kResultStarted.
    m_pWorker.reset();
    work = std::move(m_pWork);
    const EResult result = Complete(*work, Perform(*work));
    m_bBusy = false;
    return Finish(request, result);
}

// Expects m_bBusy to be held by the caller, and releases it before the notification so that a
// handler can start another request.
EResult SaveSystemCore::RunHere(OperationRequest* request)
{
    Work work;
    work.request = request;
    EResult result = Stage(work);
    if (result == kResultSuccess) result = Complete(work, Perform(work));
    m_bBusy = false;
    return Finish(request, result);
}

uint32_t SaveSystemCore::WorkerProcedure(void* argument)
{
    auto* core = static_cast<SaveSystemCore*>(argument);
    Work& work = *core->m_pWork;
    work.performed = core->Perform(work);
    if (work.request->m_iKind == OperationRequest::kLoad || core->m_bLockStep) {
        // The requester's thread applies what was read (in lock-step it reports every outcome).
        core->m_bLoadRead.store(true, std::memory_order_release);
        core->m_bWorkerDone.store(true, std::memory_order_release);
        return 0;
    }
    OperationRequest* request = work.request;
    // Complete is left out because it returns the result of anything but a load unchanged.
    const EResult result = work.performed;
    // Free for the next request before the requester learns the outcome.
    core->m_bBusy = false;
    // The completion is notified from the worker thread here, unlike that of a load.
    core->Finish(request, result);
    core->m_bWorkerDone.store(true, std::memory_order_release);
    return 0;
}

// Has to be called regularly by the requester's thread: until then a load that was read is not
// applied and the core stays busy.
void SaveSystemCore::Update()
{
    // In lock-step it waits for the worker however long that takes, so the outcome falls in the
    // same update on every run.
    if (m_pWorker && (m_bLockStep || m_bWorkerDone.load(std::memory_order_acquire))) {
        m_pWorker->Join();
        m_pWorker.reset();
    }
    if (m_bLoadRead.load(std::memory_order_acquire)) CompleteStagedLoad();
}

// Blocks until the worker ends. A load that was read is applied before this returns, so objects
// may change and a completion may be notified during the call.
void SaveSystemCore::WaitForWorker()
{
    if (m_pWorker) m_pWorker->Join();
    m_pWorker.reset();
    if (m_bLoadRead.load(std::memory_order_acquire)) CompleteStagedLoad();
}

void SaveSystemCore::CompleteStagedLoad()
{
    // m_bLoadRead is set before the worker's last store, so the thread may still be running when
    // the flag is seen.
    if (m_pWorker) m_pWorker->Join();
    m_pWorker.reset();
    m_bLoadRead = false;
    std::unique_ptr<Work> work = std::move(m_pWork);
    if (!work) return;
    const EResult result = Complete(*work, work->performed);
    OperationRequest* request = work->request;
    // The request pointer was copied out first. Flag, work and m_bBusy are all cleared before
    // Finish, so a handler finds the core ready for a new request.
    work.reset();
    m_bBusy = false;
    Finish(request, result);
}

// Does all steps on the calling thread, without Run's test for a prepared status and without
// m_bBusy. Keeping it apart from a running request is up to the caller.
EResult SaveSystemCore::Execute(OperationRequest* request)
{
    if (!request) return kResultRefused;
    Work work;
    work.request = request;
    EResult result = Stage(work);
    if (result == kResultSuccess) result = Complete(work, Perform(work));
    return Finish(request, result);
}

EResult SaveSystemCore::Finish(OperationRequest* request, EResult result)
{
    if (request->m_pStatus) {
        // Set before the notification, so a handler already finds the final result in the status.
        request->m_pStatus->SetStatus(result);
        request->m_pStatus->NotifyCompletion();
    }
    return result;
}

// Moves the targets out of the request, so a request has to be prepared again before it can run a
// second time with them.
EResult SaveSystemCore::Stage(Work& work)
{
    OperationRequest* request = work.request;
    if (request->m_iMode != OperationRequest::kModeNone) return kResultSuccess;
    const PackageDescriptor* package = request->m_packageId.IsEmpty() ? nullptr : FindPackage(request->m_packageId);
    // Kinds such as kPlatformList have no package and nothing to stage.
    if (!package) return kResultSuccess;
    PackageInstance& instance = work.instance;
    // Comes before the loops below, which index instance.files by the position in package->files.
    instance.SetPackage(package);
    instance.name = request->m_instanceName;
    instance.slot = request->m_iSlot;
    if (request->m_iKind == OperationRequest::kEnumerate) {
        work.tpl = request->m_pTemplate;
        // The requester's own template wins; otherwise the factory is asked, and Work owns what it
        // makes. If both give nothing, tpl stays null and the files are read as plain bytes.
        if (!work.tpl) {
            work.madeTemplate = TemplateBinderFactory::GetInstance()->Create(package->packageId);
            if (work.madeTemplate) work.madeTemplate->SetOwner(request->m_pItemList);
            work.tpl = work.madeTemplate.get();
        }
        const RequestFilter* filter = request->m_pFilter;
        for (size_t i = 0; i < package->files.size(); ++i) {
            const SaveFileDescriptor& file = package->files[i];
            if (!(file.type & request->m_iFileMask) || !FilterHasFile(filter, file.id)) continue;
            instance.files[i].target = MakeTarget(file, work.tpl == nullptr);
            if (instance.files[i].target) {
                instance.files[i].target->SetFileId(file.id);
                instance.files[i].target->SetFileIndex(int32_t(i));
            }
        }
        return kResultSuccess;
    }
    for (auto& target : request->m_targets) {
        const int32_t index = target ? target->GetFileIndex() : -1;
        if (index >= 0 && size_t(index) < instance.files.size()) instance.files[size_t(index)].target = std::move(target);
    }
    request->m_targets.clear();
    auto take = [&](const ZUN::CObjectId& id) -> std::unique_ptr<TextDeviceTarget> {
        auto it = request->m_specialTargets.find(id);
        if (it == request->m_specialTargets.end()) return nullptr;
        std::unique_ptr<TextDeviceTarget> target = std::move(it->second);
        request->m_specialTargets.erase(it);
        return target;
    };
    if (package->hasUserDefinedName) instance.nameTarget = take(CustomNameId());
    if (package->hasUserDefinedDescription) instance.descriptionTarget = take(CustomDescriptionId());
    const bool saving = request->m_iKind == OperationRequest::kCheckSpace || request->m_iKind == OperationRequest::kSave;
    if (saving) {
        for (size_t i = 0; i < package->files.size(); ++i) {
            const SaveFileDescriptor& file = package->files[i];
            if (!(file.type & kFileTypeInternal)) continue;
            auto target = std::make_unique<FileElementTarget>();
            target->SetPath(file.defaultTarget);
            target->SetFileId(file.id);
            target->SetFileIndex(int32_t(i));
            instance.files[i].target = std::move(target);
        }
    }
    // Every file must have a target that knows its size; the sizes come from the objects,
    // here, before the worker runs.
    bool valid = true;
    // valid stands last in the chain, so PrepareSize still runs for the remaining files after one
    // has failed. With valid in front, the first failure would skip the rest.
    for (PackageInstanceFile& f : instance.files) valid = f.target && f.target->PrepareSize() && valid;
    if (saving) {
        if (!valid) return kResultNothingBound;
        // A space check needs the sizes only, so no bytes are taken.
        if (request->m_iKind == OperationRequest::kCheckSpace) return kResultSuccess;
        // The bytes of this moment: the objects may change as soon as Run returns.
        for (PackageInstanceFile& f : instance.files) {
            const EResult taken = f.target->Snapshot();
            if (taken != kResultSuccess) {
                std::string why = "the data of \"" + f.descriptor->fileName + "\" could not be made";
                const std::string more = f.target->DescribeRefusal();
                if (!more.empty()) why += ": " + more;
                m_device.SetLastError(why);
                return taken;
            }
        }
        m_device.FillDisplayTexts(instance);
        instance.textsReady = true;
        return kResultSuccess;
    }
    // The answer is not needed for a load: each target reports at its own load.
    if (request->m_iKind == OperationRequest::kLoad) {
        // ApplyLoad later picks out its targets by this mark.
        for (PackageInstanceFile& f : instance.files)
            if (f.target) f.target->SetStaged(true);
        instance.stageTexts = true;
    }
    return kResultSuccess;
}

// May run on the worker, so it keeps to the staged instance, the request and the device. Applying
// a load to the game's objects is left to Complete.
EResult SaveSystemCore::Perform(Work& work)
{
    OperationRequest* request = work.request;
    if (request->m_iMode == OperationRequest::kModeFillRegistry) return m_device.RefreshInstanceList();
    if (request->m_iMode == OperationRequest::kModeClearRegistry) return m_device.ClearInstanceList();
    if (request->m_iMode != OperationRequest::kModeNone) return kResultUnavailable;
    PackageInstance& instance = work.instance;
    switch (request->m_iKind) {
    case OperationRequest::kCheckSpace: {
        const EResult result = m_device.CheckSpace(instance);
        // The device may have replaced the placeholder name or chosen a slot, so both are copied
        // back, whatever the result.
        request->m_instanceName = instance.name;
        request->m_iSlot = instance.slot;
        request->m_uiSize = 0;
        return result;
    }
    case OperationRequest::kSave: {
        uint64_t size = 0;
        const EResult result = m_device.Save(instance, size);
        request->m_instanceName = instance.name;
        request->m_iSlot = instance.slot;
        request->m_uiSize = size;
        return result;
    }
    case OperationRequest::kLoad: return m_device.Load(instance);
    case OperationRequest::kDelete: return m_device.Delete(instance);
    case OperationRequest::kEnumerate: {
        const RequestFilter* filter = request->m_pFilter;
        // An empty name list is passed as null, and without a filter both bounds are -1.
        return m_device.Enumerate(instance, request->m_pStatus, request->m_iFileMask, request->m_pItemList, work.tpl,
                                  filter && !filter->names.empty() ? &filter->names : nullptr,
                                  filter ? filter->firstInstance : -1, filter ? filter->endInstance : -1);
    }
    case OperationRequest::kCount: {
        int32_t count = 0;
        const EResult result = m_device.Count(request->m_packageId, count);
        request->m_iCountedInstances = count;
        return result;
    }
    case OperationRequest::kPlatformList: return m_device.PlatformList();
    case OperationRequest::kCheck: return kResultSuccess;
    default: return kResultUnavailable;
    }
}

// Must run on the thread that owns the game's objects, because for a load it changes them.
EResult SaveSystemCore::Complete(Work& work, EResult performed)
{
    if (work.request->m_iKind != OperationRequest::kLoad) return performed;
    const EResult result = performed == kResultSuccess ? ApplyLoad(work.instance) : performed;
    // Whatever the player answers about a refused file, this run does not write over it.
    if (result == kResultCorrupted || result == kResultBufferTooSmall || result == kResultNewerVersion)
        m_device.KeepAsItIs(work.instance);
    return result;
}

// Works in three passes over the staged files: check all, back up all, apply all. A refusal in the
// first two leaves the objects unapplied, and one in the third is undone from the backups.
EResult SaveSystemCore::ApplyLoad(PackageInstance& instance)
{
    std::vector<PackageInstanceFile*> staged;
    for (PackageInstanceFile& f : instance.files)
        if (f.target && f.target->IsStaged()) staged.push_back(&f);
    auto refuse = [&](PackageInstanceFile& f, EResult result, const char* what) {
        std::string why = "\"" + f.descriptor->fileName + "\" " + what;
        const std::string more = f.target->DescribeRefusal();
        if (!more.empty()) why += ": " + more;
        m_device.SetLastError(why);
        return result;
    };
    // Every file is checked against its object before any object changes.
    for (PackageInstanceFile* f : staged) {
        const EResult checked = f->target->CheckStaged();
        if (checked != kResultSuccess) return refuse(*f, checked, "does not suit the game's data");
    }
    for (PackageInstanceFile* f : staged) {
        const EResult kept = f->target->Backup();
        if (kept != kResultSuccess) return refuse(*f, kept, "could not keep what the game held");
    }
    for (size_t i = 0; i < staged.size(); ++i) {
        const EResult applied = staged[i]->target->ApplyStaged();
        if (applied == kResultSuccess) continue;
        // All or nothing: what was applied already is given back.
        for (size_t k = i + 1; k-- > 0;) staged[k]->target->Restore();
        return refuse(*staged[i], applied, "was refused");
    }
    // The texts come last, so a refused file leaves them unchanged.
    if (instance.nameTarget) instance.nameTarget->SetText(instance.displayName.c_str(), 128);
    if (instance.descriptionTarget) instance.descriptionTarget->SetText(instance.displayDescription.c_str(), 1024);
    return kResultSuccess;
}

} // namespace SaveSystem
