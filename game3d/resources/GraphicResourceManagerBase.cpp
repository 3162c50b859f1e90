/*
 * Keeps the list of built resources and turns a type id plus request parameters into a stable
 * resource id. The resource descriptions loaded by Initialize become type entries; a request picks
 * one by its key values, and that entry yields the name, the files and the permitted
 * sub-resources. Builders claim an id as pending, find or build the children, load the files and
 * register the result. A resource's instance number is only a hint to its place in the list,
 * checked and repaired on lookup. One lock guards the list and is taken again by nested calls on
 * the same thread.
 */
#include "game3d/resources/GraphicResourceManagerBase.h"

#include <cstdio>

#include "game3d/resources/IGameGraphicResourceManager.h"
#include "game3d/resources/ResourceMetadata.h"
#include "game3d/resources/ResourceWorkParams.h"
#include "game3d/resources/WorkingThread.h"

namespace ResourceManagement {

// The work run for a sub-resource whose type entry names no work class of its own.
const ZUN::CObjectId GraphicResourceManagerBase::kLoadFilesWorkId = ZUN::CObjectId::FromHash(0xEEC759015BD60F88ull);

namespace {

// Resource names are built in a bounded text, as the ids saved before them were.
constexpr size_t kMaxNameLength = 1024;

// Cuts the part to the room left: with 1020 characters in the name, a part of 10 adds only its
// first 4.
void AppendBounded(std::string& name, std::string_view part)
{
    if (name.size() >= kMaxNameLength) return;
    name.append(part.substr(0, kMaxNameLength - name.size()));
}

} // namespace

GraphicResourceManagerBase::GraphicResourceManagerBase() { m_lock.Init(); }

GraphicResourceManagerBase::~GraphicResourceManagerBase()
{
    // The set manager unloads what it asked for; what is still registered (built by a
    // direct call, or left when the program ends) goes with the manager.
    // Counted objects (worlds, textures), records only their resource reads and their child
    // references go back first, while every child still stands; objects of other kinds may
    // belong to their users by now.
    ScopedCriticalSection guard(m_lock);
    for (Resource* resource : m_resources)
        if (resource->IsReleasedWithManager()) resource->ReleaseContents();
    for (Resource* resource : m_resources) MemDeleteObject(resource);
    m_resources.clear();
}

// True at once when already initialised. A failed load leaves the error text and the uninitialised
// state behind, so the call can be repeated; the file manager is then not set up a second time.
bool GraphicResourceManagerBase::Initialize(const char* descriptorFile, ZUN::CEngine* engine)
{
    if (m_bInitialized) return true;
    ScopedCriticalSection guard(m_lock);
    m_pEngine = engine;
    if (!m_resourcesManager.IsInitialized()) m_resourcesManager.Initialize(engine, kFileCapacity);
    MetadataRecordPtr<ResourceListMetadata> list = LoadResourceList(descriptorFile);
    if (!list) {
        m_initializeError = std::string(descriptorFile ? descriptorFile : "(no file)") +
                            ": the resource descriptions do not load";
        return false;
    }
    m_types.reserve(list->m_aResources.Count());
    for (const ResourceMetadata& m : list->m_aResources) m_types.emplace_back(m);
    m_initializeError.clear();
    m_bInitialized = true;
    return true;
}

// The lock covers only the search, and the pointer comes back without a count added;
// AcquireResource is the call that adds one.
Resource* GraphicResourceManagerBase::FindResource(const ResourceId& id)
{
    ScopedCriticalSection guard(m_lock);
    const size_t slot = FindSlot(id);
    return slot < m_resources.size() ? m_resources[slot] : nullptr;
}

bool GraphicResourceManagerBase::ContainsResource(const ResourceId& id) { return FindResource(id) != nullptr; }

bool GraphicResourceManagerBase::AcquireResource(const ResourceId& id)
{
    ScopedCriticalSection guard(m_lock);
    const size_t slot = LocateSlot(id);
    if (slot >= m_resources.size()) return false;
    m_resources[slot]->AddRef();
    return true;
}

bool GraphicResourceManagerBase::ReleaseResource(const ResourceId& id)
{
    ScopedCriticalSection guard(m_lock);
    const size_t slot = LocateSlot(id);
    if (slot >= m_resources.size()) return false;
    m_resources[slot]->Release();
    return true;
}

// Tries the instance hint first, then scans. With hint 5 for a resource that has moved to slot 4,
// slot 5 shows another id and the scan returns 4. A hint of -1 goes straight to the scan; the list
// size means not found.
size_t GraphicResourceManagerBase::FindSlot(const ResourceId& id) const
{
    const size_t count = m_resources.size();
    if (id.instance >= 0 && size_t(id.instance) < count && m_resources[id.instance]->GetResourceId().id == id.id)
        return size_t(id.instance);
    for (size_t i = 0; i < count; ++i)
        if (m_resources[i]->GetResourceId().id == id.id) return i;
    return count;
}

// Writes the slot found back into the resource, so the next lookup with its own id hits at once.
// It changes the resource, unlike FindSlot, and its callers hold the lock.
size_t GraphicResourceManagerBase::LocateSlot(const ResourceId& id)
{
    const size_t slot = FindSlot(id);
    if (slot < m_resources.size()) m_resources[slot]->RepairInstance(int32_t(slot));
    return slot;
}

ResourceId GraphicResourceManagerBase::FindResourceIdByAlias(const ResourceId& alias) const
{
    for (const Resource* r : m_resources)
        if (r->GetAlias().id == alias.id) return r->GetResourceId();
    return ResourceId{};
}

// An id can be claimed once: a second claim fails, even by the same owner, until ClearPending
// removes the first.
bool GraphicResourceManagerBase::MarkPending(const ZUN::CObjectId& id, const Resource* owner)
{
    for (const PendingId& p : m_pending)
        if (p.id == id) return false;
    m_pending.push_back({id, owner});
    return true;
}

bool GraphicResourceManagerBase::ClearPending(const ZUN::CObjectId& id)
{
    for (auto it = m_pending.begin(); it != m_pending.end(); ++it) {
        if (it->id == id) {
            m_pending.erase(it);
            return true;
        }
    }
    return false;
}

bool GraphicResourceManagerBase::IsPending(const ZUN::CObjectId& id) const
{
    for (const PendingId& p : m_pending)
        if (p.id == id) return true;
    return false;
}

bool GraphicResourceManagerBase::IsClaimedBy(const ZUN::CObjectId& id, const Resource* owner) const
{
    // A claim made without an owner counts as belonging to whoever asks.
    for (const PendingId& p : m_pending)
        if (p.id == id) return !p.owner || p.owner == owner;
    return false;
}

// Several entries may share a type id and differ in their key parameters. With a request, the
// first one whose keys all have values in it wins, so the order of the descriptions matters;
// without a request only an entry with no keys fits.
const ResourceTypeEntry* GraphicResourceManagerBase::FindTypeEntry(const ZUN::CObjectId& typeId,
                                                                   const ResourceParams* request) const
{
    for (const ResourceTypeEntry& e : m_types) {
        if (e.typeId != typeId) continue;
        if (request ? HasAllKeyValues(e, *request) : e.keyParamIds.empty()) return &e;
    }
    return nullptr;
}

std::vector<FileEntry> GraphicResourceManagerBase::CollectTypeFiles(const ZUN::CObjectId& typeId,
                                                                    const ResourceParams* request) const
{
    const ResourceTypeEntry* entry = FindTypeEntry(typeId, request);
    return entry ? SelectFiles(*entry, request) : std::vector<FileEntry>{};
}

// Adds the sub-resource's type name and key values, then does the same for its own sub-requests,
// even when its type has no entry. The result counts key values only, not type names, since
// BuildResourceName needs to know whether anything sets the name apart.
size_t GraphicResourceManagerBase::AppendSubResourceNames(std::string& name, const ZUN::CObjectId& typeId,
                                                          const ResourceParams* request) const
{
    if (!request) return 0;
    size_t counted = 0;
    if (const ResourceTypeEntry* entry = FindTypeEntry(typeId, request)) {
        AppendBounded(name, "_");
        AppendBounded(name, entry->typeName.view());
        for (const ZUN::CObjectId& key : entry->keyParamIds) {
            AppendBounded(name, "_");
            AppendBounded(name, request->GetParam(key).view());
            ++counted;
        }
    }
    for (size_t i = 0; i < request->GetSubRequestCount(); ++i) {
        const ResourceParams::SubRequest& sub = request->GetSubRequestAt(i);
        counted += AppendSubResourceNames(name, sub.typeId, sub.request.get());
    }
    return counted;
}

std::string GraphicResourceManagerBase::MakeResourceName(const ZUN::CObjectId& typeId, const ResourceParams* request,
                                                         unsigned index) const
{
    std::string name;
    BuildResourceName(name, typeId, request, index);
    return name;
}

// Type Car with key value red and a sub-request Wheel with key value big gives Car_red_Wheel_big.
// The name stays empty when no entry fits the type and request.
void GraphicResourceManagerBase::BuildResourceName(std::string& name, const ZUN::CObjectId& typeId,
                                                   const ResourceParams* request, unsigned index) const
{
    const ResourceTypeEntry* entry = FindTypeEntry(typeId, request);
    if (!entry) return;
    AppendBounded(name, entry->typeName.view());
    size_t counted = 0;
    if (request) {
        for (const ZUN::CObjectId& key : entry->keyParamIds) {
            AppendBounded(name, "_");
            AppendBounded(name, request->GetParam(key).view());
            ++counted;
        }
        for (size_t i = 0; i < request->GetSubRequestCount(); ++i) {
            const ResourceParams::SubRequest& sub = request->GetSubRequestAt(i);
            counted += AppendSubResourceNames(name, sub.typeId, sub.request.get());
        }
    }
    // The index is used only when no key value went into the name: type Sky gives Sky for index 0
    // and Sky_2 for index 2. The longest suffix, ten digits after the underscore, fits the 16
    // characters.
    if (counted == 0 && index != 0) {
        char text[16];
        std::snprintf(text, sizeof text, "_%u", index);
        AppendBounded(name, text);
    }
}

ZUN::CObjectId GraphicResourceManagerBase::MakeResourceId(const ZUN::CObjectId& typeId, const ResourceParams* request,
                                                          unsigned index) const
{
    // Built in a buffer kept per thread: once it has grown to the longest name, an id costs
    // no allocation (a set switch makes one for every resource it asks for).
    thread_local std::string name;
    // BuildResourceName appends, so the name left by the thread's previous call has to go first.
    name.clear();
    BuildResourceName(name, typeId, request, index);
    return ZUN::CObjectId(std::string_view(name));
}

GraphicComponentResource* GraphicResourceManagerBase::FindGraphicComponent(const ZUN::CObjectId& typeId,
                                                                           const ResourceParams* request,
                                                                           unsigned index)
{
    Resource* found = FindResource({MakeResourceId(typeId, request, index), -1});
    // The class id check backs the static_cast: an id held by another class of resource gives
    // null, just like an unknown one.
    if (!found || found->GetClassId() != Names::kGraphicComponentResource) return nullptr;
    return static_cast<GraphicComponentResource*>(found);
}

// Children come before files, and both use the same type entry. A type without a fitting entry
// leaves the resource untouched and unsealed.
void GraphicResourceManagerBase::ClaimChildren(ResourceComposite& resource, const ZUN::CObjectId& typeId,
                                               const ResourceParams* request)
{
    if (const ResourceTypeEntry* entry = FindTypeEntry(typeId, request)) {
        ResolveDependencies(resource, *entry, request);
        ApplyTypeFiles(resource, *entry, request);
    }
}

// Gives the resource one child for each sub-request whose type the entry lists. A child already
// registered is shared; otherwise its work is run here, before the call returns. The lock stays
// held during that run, and the work may call back into this manager, so the lock has to allow
// re-entry by its own thread.
void GraphicResourceManagerBase::ResolveDependencies(ResourceComposite& resource, const ResourceTypeEntry& entry,
                                                     const ResourceParams* request)
{
    if (!request) return;
    ScopedCriticalSection guard(m_lock);
    for (size_t i = 0; i < request->GetSubRequestCount(); ++i) {
        const ResourceParams::SubRequest& sub = request->GetSubRequestAt(i);
        if (!HasComponentType(entry, sub.typeId)) continue;
        const ResourceTypeEntry* subEntry = FindTypeEntry(sub.typeId, sub.request.get());
        if (!subEntry) continue;
        // An id set in the sub-request wins over one made from its parameters.
        const ZUN::CObjectId id =
            sub.resourceId.IsEmpty() ? MakeResourceId(sub.typeId, sub.request.get(), 0) : sub.resourceId;
        size_t slot = LocateSlot({id, -1});
        if (slot < m_resources.size()) {
            resource.AddChild(m_resources[slot]);
            continue;
        }
        const uint64_t workId = subEntry->workClassId.IsEmpty() ? kLoadFilesWorkId.Get64() : subEntry->workClassId.Get64();
        WorksRegistry* registry = WorksRegistry::GetInstance();
        WorkBase* work = registry ? registry->Create(workId) : nullptr;
        if (!work) continue;
        using ResourceWork = WorkWP<ResourceWorkParams, IGameGraphicResourceManager>;
        auto* bound = dynamic_cast<ResourceWork*>(work);
        auto* target = dynamic_cast<IGameGraphicResourceManager*>(this);
        if (bound && target) {
            // The work is given the address of these parameters, so they have to live until Run
            // has returned.
            ResourceWorkParams params;
            params.resource = {id, -1};
            params.typeId = sub.typeId;
            if (sub.request) params.request = *sub.request;
            bound->Bind(&params, target);
            if (work->Run()) {
                // The run may have changed the list, so the slot is looked up afresh; a work that
                // registered nothing adds no child.
                slot = LocateSlot({id, -1});
                if (slot < m_resources.size()) resource.AddChild(m_resources[slot]);
            }
        }
        MemDeleteObject(work);
    }
}

void GraphicResourceManagerBase::ApplyTypeFiles(ResourceComposite& resource, const ResourceTypeEntry& entry,
                                                const ResourceParams* request)
{
    // Only the labels are entered here; LoadFilesResource puts the handles in later by label.
    // Sealing comes last, once all labels are in.
    for (const FileEntry& f : SelectFiles(entry, request)) resource.AddFile(f.label);
    resource.Seal();
}

bool GraphicResourceManagerBase::CancelResource(const Resource& resource)
{
    ScopedCriticalSection guard(m_lock);
    return ClearPending(resource.GetResourceId().id);
}

// Drops a file from a resource that nobody references, then from its children. False means the
// resource is unknown or still in use; a child that refuses does not change the parent's result.
bool GraphicResourceManagerBase::DetachFileFromTree(const ResourceId& id, const ResourcesManager::FileHandle& handle)
{
    ScopedCriticalSection guard(m_lock);
    const size_t slot = LocateSlot(id);
    if (slot >= m_resources.size()) return false;
    Resource* resource = m_resources[slot];
    if (resource->IsReferenced()) return false;
    resource->DetachFile(handle);
    for (size_t i = 0; i < resource->GetChildCount(); ++i) {
        const ResourceId childId = resource->GetChild(i)->GetResourceId();
        // The parent's own count on the child would make it look in use, so it is given back for
        // the recursive call and taken again after it. A child with count 1 is seen as free, while
        // one with count 2 has another user and keeps the file.
        ReleaseResource(childId);
        DetachFileFromTree(childId, handle);
        AcquireResource(childId);
    }
    return true;
}

// True at once when the id is already registered. A file that fails to load is skipped and its
// reason kept, the last failure replacing earlier ones, so true does not mean that every file
// loaded.
bool GraphicResourceManagerBase::LoadFilesResource(const ResourceId& resourceId, const ZUN::CObjectId& typeId,
                                                   const ResourceParams& request)
{
    {
        ScopedCriticalSection guard(m_lock);
        if (FindSlot(resourceId) < m_resources.size()) return true;
    }
    ResourceComposite resource({resourceId.id, -1}, &m_resourcesManager);
    // Comes before the loop because ReplaceFile looks for labels that have to be entered first.
    BeginComposite(resource, resourceId.id, typeId, &request);
    for (const FileEntry& f : CollectTypeFiles(typeId, &request)) {
        std::string why;
        const ResourcesManager::FileHandle handle = m_resourcesManager.LoadFile(f, &why);
        if (handle.IsInvalid()) {
            ScopedCriticalSection guard(m_lock);
            m_lastFileError = why;
            continue;
        }
        // A bare build (another holds the id) has no entry for it; the file stays cached
        // for the build that does.
        resource.ReplaceFile(f.label, handle, true);
    }
    RegisterComposite(resource);
    return true;
}

// Takes the resource out of the list without deleting it: the destructor no longer reaches it, and
// the pointer passes to the caller. Those behind it move down one place, so their instance numbers
// are out of date until LocateSlot repairs them.
Resource* GraphicResourceManagerBase::RemoveResource(const ResourceId& id)
{
    const size_t slot = FindSlot(id);
    if (slot >= m_resources.size()) return nullptr;
    Resource* removed = m_resources[slot];
    m_resources.erase(m_resources.begin() + slot);
    return removed;
}

// Returns a copy made under the lock, as a loading thread may replace the text at any moment.
std::string GraphicResourceManagerBase::GetLastFileError()
{
    ScopedCriticalSection guard(m_lock);
    return m_lastFileError;
}

Resource* GraphicResourceManagerBase::Append(Resource* copy)
{
    // The size before the push is the index the resource is about to get, so its hint is right
    // from the start.
    copy->RepairInstance(int32_t(m_resources.size()));
    m_resources.push_back(copy);
    return copy;
}

} // namespace ResourceManagement
