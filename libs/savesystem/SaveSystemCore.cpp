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
#include "platform/engine/FilePaths.h"
#include "platform/engine/Thread.h"

namespace SaveSystem {

namespace {

// The name a request carries for an instance still to be made; never a valid name, so the
// device makes one.
constexpr const char* kNewSaveInstance = "NewSaveInstance";

bool FilterHasFile(const RequestFilter* filter, const ZUN::CObjectId& id)
{
    return !filter || filter->files.empty() ||
           std::find(filter->files.begin(), filter->files.end(), id) != filter->files.end();
}

} // namespace

SaveSystemCore::SaveSystemCore()
{
    m_table.Register(Serializable::GetMetaClass(), &m_serializableSerializer);
    m_device.SetRoot(ZUN::GetSaveRoot());
}

SaveSystemCore::~SaveSystemCore()
{
    WaitForWorker();
}

void SaveSystemCore::WaitForWorker()
{
    if (m_pWorker) m_pWorker->Join();
    m_pWorker.reset();
}

bool SaveSystemCore::ReadCoreConfiguration(const char* path, std::string* error)
{
    CoreConfigurationReader reader;
    if (!reader.Read(path, error)) return false;
    m_properties = reader.m_properties;
    m_titleName = reader.m_titleName;
    SetPackages(std::move(reader.m_packages));
    return true;
}

void SaveSystemCore::SetPackages(std::vector<PackageDescriptor> packages)
{
    std::stable_sort(packages.begin(), packages.end(),
                     [](const PackageDescriptor& a, const PackageDescriptor& b) { return a.packageId < b.packageId; });
    m_packages = std::move(packages);
    m_device.Initialise(m_packages);
}

const PackageDescriptor* SaveSystemCore::FindPackage(const ZUN::CObjectId& packageId) const
{
    auto it = std::lower_bound(m_packages.begin(), m_packages.end(), packageId,
                               [](const PackageDescriptor& p, const ZUN::CObjectId& id) { return p.packageId < id; });
    return it != m_packages.end() && it->packageId == packageId ? &*it : nullptr;
}

void SaveSystemCore::SetPackageNecessary(const ZUN::CObjectId& packageId, bool necessary)
{
    for (PackageDescriptor& p : m_packages)
        if (p.packageId == packageId) p.isNecessary = necessary;
}

int32_t SaveSystemCore::CountInstances(const ZUN::CObjectId& packageId)
{
    int32_t count = 0;
    return m_device.Count(packageId, count) == kResultSuccess ? count : 0;
}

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

void SaveSystemCore::PrepareRequest(OperationRequest* request, const ZUN::CObjectId& packageId, int32_t kind,
                                    const RequestFilter* filter, int32_t mask, const char* name, int32_t slot)
{
    if (!request || !request->m_pStatus) return;
    OperationStatus& status = *request->m_pStatus;
    status.Reset();
    request->m_pFilter = filter;
    auto refuse = [&] { status.SetStatus(kResultRefused); };

    const PackageDescriptor* package = nullptr;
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
        if (package->isMultiSlot && slot < 0) return refuse();
        if (slot >= 0 && uint32_t(slot) >= package->slotCount) return refuse();
        break;
    case OperationRequest::kLoad:
    case OperationRequest::kDelete:
        if (package->isMultiInstance && given.empty()) return refuse();
        if (package->isMultiSlot) {
            if (kind == OperationRequest::kLoad && (slot < 0 || uint32_t(slot) >= package->slotCount)) return refuse();
            if (kind == OperationRequest::kDelete && slot >= 0 && uint32_t(slot) >= package->slotCount) return refuse();
        }
        request->m_instanceName = given;
        break;
    default: request->m_instanceName = given; break;
    }

    if (kind == OperationRequest::kEnumerate) {
        if (filter && filter->endInstance > 0 && filter->firstInstance >= filter->endInstance) return refuse();
        // Listed names become file names as well.
        if (filter && !std::all_of(filter->names.begin(), filter->names.end(), PC_SaveDevice::IsPlainName))
            return refuse();
        status.SetStatus(kResultPrepared);
        return;
    }
    const bool withTargets = kind == OperationRequest::kCheckSpace || kind == OperationRequest::kSave ||
                             kind == OperationRequest::kLoad || (kind == OperationRequest::kCheck && package);
    if (withTargets) {
        for (size_t i = 0; i < package->files.size(); ++i) {
            const SaveFileDescriptor& file = package->files[i];
            if (file.type & kFileTypeInternal) continue;
            if (kind == OperationRequest::kLoad && (!(file.type & mask) || !FilterHasFile(filter, file.id))) continue;
            std::unique_ptr<ElementTarget> target = MakeTarget(file, false);
            if (!target) continue;
            target->SetFileId(file.id);
            target->SetFileIndex(int32_t(i));
            request->m_contents[file.id] = file.contains;
            request->m_targets.push_back(std::move(target));
        }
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

EResult SaveSystemCore::Run(OperationRequest* request, bool asynchronous)
{
    if (!request || !request->m_pStatus || request->m_pStatus->GetStatus() != kResultPrepared) return kResultRefused;
    const bool hasMode = request->m_iMode != OperationRequest::kModeNone;
    const bool hasKind = request->m_iKind != OperationRequest::kNone;
    if (hasMode == hasKind) return kResultUnavailable;
    if (hasKind && request->m_iKind != OperationRequest::kPlatformList && request->m_iKind != OperationRequest::kCheck &&
        (request->m_packageId.IsEmpty() || !FindPackage(request->m_packageId)))
        return kResultUnknownPackage;
    // Busy from here until the worker has finished the work: a second request waits its turn.
    bool idle = false;
    if (!m_bBusy.compare_exchange_strong(idle, true)) return kResultUnavailable;
    if (asynchronous) {
        WaitForWorker();
        m_workerArgument = {this, request};
        m_pWorker = std::make_unique<ZUN::CThread>();
        ZUN::CThread::Options options;
        options.stackSize = kWorkerStackSize;
        options.lowerPriority = true;
        options.name = "SaveSystemCore";
        if (m_pWorker->Start(&WorkerProcedure, &m_workerArgument, options)) return kResultStarted;
        m_pWorker.reset();
    }
    const EResult result = Work(request);
    m_bBusy = false;
    return Finish(request, result);
}

uint32_t SaveSystemCore::WorkerProcedure(void* argument)
{
    auto* work = static_cast<WorkerArgument*>(argument);
    const EResult result = work->core->Work(work->request);
    // Free for the next request before the requester learns the outcome.
    work->core->m_bBusy = false;
    work->core->Finish(work->request, result);
    return 0;
}

EResult SaveSystemCore::Execute(OperationRequest* request)
{
    if (!request) return kResultRefused;
    return Finish(request, Work(request));
}

EResult SaveSystemCore::Finish(OperationRequest* request, EResult result)
{
    if (request->m_pStatus) {
        request->m_pStatus->SetStatus(result);
        request->m_pStatus->NotifyCompletion();
    }
    return result;
}

EResult SaveSystemCore::Work(OperationRequest* request)
{
    if (request->m_iMode == OperationRequest::kModeFillRegistry) return m_device.RefreshInstanceList();
    if (request->m_iMode == OperationRequest::kModeClearRegistry) return m_device.ClearInstanceList();
    if (request->m_iMode != OperationRequest::kModeNone) return kResultUnavailable;

    const PackageDescriptor* package = request->m_packageId.IsEmpty() ? nullptr : FindPackage(request->m_packageId);
    PackageInstance instance;
    TemplateBinderPtr madeTemplate;
    EnumerationTemplate* tpl = request->m_pTemplate;
    if (package) {
        instance.SetPackage(package);
        instance.name = request->m_instanceName;
        instance.slot = request->m_iSlot;
        if (request->m_iKind == OperationRequest::kEnumerate) {
            if (!tpl) {
                madeTemplate = TemplateBinderFactory::GetInstance()->Create(package->packageId);
                if (madeTemplate) madeTemplate->SetOwner(request->m_pItemList);
                tpl = madeTemplate.get();
            }
            const RequestFilter* filter = request->m_pFilter;
            for (size_t i = 0; i < package->files.size(); ++i) {
                const SaveFileDescriptor& file = package->files[i];
                if (!(file.type & request->m_iFileMask) || !FilterHasFile(filter, file.id)) continue;
                instance.files[i].target = MakeTarget(file, tpl == nullptr);
                if (instance.files[i].target) {
                    instance.files[i].target->SetFileId(file.id);
                    instance.files[i].target->SetFileIndex(int32_t(i));
                }
            }
        } else {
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
            if (request->m_iKind == OperationRequest::kCheckSpace || request->m_iKind == OperationRequest::kSave) {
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
        }
    }
    // Every file must have a target that knows its size.
    auto valid = [&] {
        bool ok = true;
        for (PackageInstanceFile& f : instance.files) ok = f.target && f.target->PrepareSize() && ok;
        return ok;
    };
    switch (request->m_iKind) {
    case OperationRequest::kCheckSpace:
        if (!valid()) return kResultNothingBound;
        {
            const EResult result = m_device.CheckSpace(instance);
            request->m_instanceName = instance.name;
            request->m_iSlot = instance.slot;
            request->m_uiSize = 0;
            return result;
        }
    case OperationRequest::kSave: {
        if (!valid()) return kResultNothingBound;
        uint64_t size = 0;
        const EResult result = m_device.Save(instance, size);
        request->m_instanceName = instance.name;
        request->m_iSlot = instance.slot;
        request->m_uiSize = size;
        return result;
    }
    case OperationRequest::kLoad:
        valid(); // the answer is not needed: each target reports at its own load
        return m_device.Load(instance);
    case OperationRequest::kDelete: return m_device.Delete(instance);
    case OperationRequest::kEnumerate: {
        const RequestFilter* filter = request->m_pFilter;
        return m_device.Enumerate(instance, request->m_pStatus, request->m_iFileMask, request->m_pItemList, tpl,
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

} // namespace SaveSystem
