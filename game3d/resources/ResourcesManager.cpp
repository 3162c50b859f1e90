#include "game3d/resources/ResourcesManager.h"

#include <algorithm>

#include "game3d/resources/ResourceTypeEntry.h"
#include "libs/zunutils/ArchiveLoading.h"
#include "libs/zunutils/DdsHeader.h"
#include "libs/zunutils/TgaHeader.h"
#include "platform/engine/String.h"
#include "platform/engine/Threads.h"
#include "platform/render/WorldManager.h"

using ZUN::CObjectId;
using ZUN::CWorld;
using ZUN::ObjectRef;

namespace {

int32_t s_nextGeneration = 0;

std::string_view Extension(std::string_view path)
{
    size_t dot = path.find_last_of('.');
    size_t sep = path.find_last_of("\\/");
    if (dot == std::string_view::npos || (sep != std::string_view::npos && dot < sep)) return {};
    return path.substr(dot + 1);
}

bool UsablePath(const char* path, std::string& error)
{
    if (!path || !*path) {
        error = "no file name";
        return false;
    }
    if (std::string_view(path).size() > ResourceManagement::kMaxPathLength) {
        error = std::string(path) + ": path longer than " + std::to_string(ResourceManagement::kMaxPathLength) +
                " characters";
        return false;
    }
    return true;
}

std::string CacheFull(const char* path, uint32_t capacity)
{
    return std::string(path) + ": every one of the cache's " + std::to_string(capacity) + " slots is taken";
}

ResourcesManager::FileHandle Refused(std::string* error, const std::string& why)
{
    if (error) *error = why;
    return ResourcesManager::kInvalidHandle;
}

} // namespace

ZUN::CWorld* ResourcesManager::FileLoader::LoadWorldArchive(const char* path, bool keepLights, std::string* error)
{
    // Archives of ours hold no lights, so there is nothing for the flag to keep.
    CWorld* world = nullptr;
    if (!::LoadWorldArchive(nullptr, path, &world, nullptr, GetArchiveLoadSettings(), kFileWorldClassId, error))
        return nullptr;
    return world;
}

bool ResourcesManager::FileLoader::LoadTextureArchive(ZUN::CWorld* world, const char* path, std::string* error)
{
    return world &&
           ::LoadTextureArchive(nullptr, path, world->GetTextureManager(), nullptr, GetArchiveLoadSettings(), error);
}

ZUN::ITexture* ResourcesManager::FileLoader::LoadTexture(const char* path, const char* name, std::string* error)
{
    // The composed textures' layer pictures are ".tga" files; everything else is ".dds".
    if (IsTgaPath(path)) return LoadTgaTexture(path, name, error);
    return LoadDdsTexture(path, name, error);
}

ResourcesManager::ResourcesManager()
    : m_cache(uint32_t(ZUN::InterlockedIncrement(&s_nextGeneration) - 1))
{
    m_generation = m_cache.GetGeneration();
    m_cacheLock.Init();
    m_loadLock.Init();
}

ResourcesManager::~ResourcesManager()
{
    if (m_bInitialized) {
        std::vector<FileHandle> handles;
        ListFiles(handles);
        for (const FileHandle& h : handles) RemoveFile(h);
    }
    for (ZUN::Object* o : m_heldObjects) ObjectRef::Release(o);
    m_heldObjects.clear();
    Collect();
    // Whatever is still held elsewhere keeps its own references to the worlds.
    m_released.clear();
}

bool ResourcesManager::Initialize(ZUN::CEngine* engine, uint32_t capacity)
{
    ScopedCriticalSection lock(m_cacheLock);
    if (m_bInitialized) return true;
    m_pEngine = engine;
    m_capacity = capacity;
    m_cache.Initialize(1, 1.0f);
    m_cache.CreateSlots(0, capacity);
    m_heldObjects.reserve(capacity);
    m_index.Prepare();
    m_bInitialized = true;
    return true;
}

void ResourcesManager::SetFileLoader(FileLoader* loader) { m_pLoader = loader ? loader : &m_engineLoader; }

ResourcesManager::FileHandle ResourcesManager::LoadFile(const ResourceManagement::FileEntry& file, std::string* error)
{
    std::string_view ext = Extension(file.path);
    if (ZUN::EqualsNoCaseAscii(ext, "bin"))
        return file.isTexture ? LoadTextureArchiveFile(file.path.c_str(), error)
                              : LoadWorldFile(file.path.c_str(), file.keepLights, error);
    if (ZUN::EqualsNoCaseAscii(ext, "dds")) {
        std::string why;
        FileHandle handle = LoadDdsFile(file.path.c_str(), why);
        return handle.IsInvalid() ? Refused(error, why) : handle;
    }
    return Refused(error, file.path + ": not a kind of file the resources load (\".bin\" or \".dds\")");
}

ResourcesManager::FileHandle ResourcesManager::LoadWorldFile(const char* path, bool keepLights, std::string* error)
{
    std::string why;
    FileHandle handle = LoadCached(path, Kind::World, keepLights, why);
    return handle.IsInvalid() ? Refused(error, why) : handle;
}

ResourcesManager::FileHandle ResourcesManager::LoadWorldFileCopy(const char* path, bool keepLights, const char* name,
                                                                std::string* error)
{
    std::string why;
    if (!m_bInitialized) return Refused(error, "the resources manager is not initialised");
    if (!UsablePath(path, why)) return Refused(error, why);
    ScopedCriticalSection load(m_loadLock);
    CWorld* world = LoadWorld(path, keepLights, why);
    if (!world) return Refused(error, why.empty() ? std::string(path) + ": not loaded" : why);
    FileHandle handle = AddFileWorld(world, name);
    ObjectRef::Release(world);
    return handle.IsInvalid() ? Refused(error, CacheFull(path, m_capacity)) : handle;
}

ResourcesManager::FileHandle ResourcesManager::LoadTextureArchiveFile(const char* path, std::string* error)
{
    std::string why;
    FileHandle handle = LoadCached(path, Kind::TextureArchive, false, why);
    return handle.IsInvalid() ? Refused(error, why) : handle;
}

ResourcesManager::FileHandle ResourcesManager::LoadCached(const char* path, Kind kind, bool keepLights,
                                                          std::string& error)
{
    if (!m_bInitialized) {
        error = "the resources manager is not initialised";
        return kInvalidHandle;
    }
    if (!UsablePath(path, error)) return kInvalidHandle;
    ScopedCriticalSection load(m_loadLock);
    const CObjectId pathId(path);
    FileHandle found = FindFile(pathId);
    if (!found.IsInvalid()) return found;
    if (Revive(path, kind, keepLights, error)) return FindFile(pathId);
    CWorld* world = kind == Kind::World ? LoadWorld(path, keepLights, error) : LoadTextures(path, error);
    if (!world) {
        if (error.empty()) error = std::string(path) + ": not loaded";
        return kInvalidHandle;
    }
    FileHandle handle = AddFileWorld(world, path);
    ObjectRef::Release(world);
    if (handle.IsInvalid()) error = CacheFull(path, m_capacity);
    return handle;
}

ResourcesManager::FileHandle ResourcesManager::LoadDdsFile(const char* path, std::string& error)
{
    if (!m_bInitialized) {
        error = "the resources manager is not initialised";
        return kInvalidHandle;
    }
    if (!UsablePath(path, error)) return kInvalidHandle;
    // Texture loads go through the engine one at a time like every other load.
    ScopedCriticalSection load(m_loadLock);
    const CObjectId pathId(path);
    FileHandle found = FindFile(pathId);
    if (!found.IsInvalid()) return found;
    const std::string name = FileBaseName(path);
    CWorld* world = ZUN::CWorldManager::Create(kFileWorldClassId);
    if (!world) {
        error = std::string(path) + ": no file world could be made";
        return kInvalidHandle;
    }
    ObjectRef::AddRef(world);
    FileHandle handle = kInvalidHandle;
    if (ZUN::ITexture* texture = m_pLoader->LoadTexture(path, name.c_str(), &error)) {
        world->GetTextureManager().Add(texture);
        handle = AddFileWorld(world, path);
        ObjectRef::Release(texture);
        if (handle.IsInvalid()) error = CacheFull(path, m_capacity);
    } else if (error.empty()) {
        error = std::string(path) + ": not loaded";
    }
    world->SetId(pathId.Get64());
    ObjectRef::Release(world);
    return handle;
}

bool ResourcesManager::Revive(const char* path, Kind kind, bool keepLights, std::string& error)
{
    ScopedCriticalSection lock(m_cacheLock);
    const CObjectId pathId(path);
    auto it = std::find_if(m_released.begin(), m_released.end(),
                           [&](const CachedFile& r) { return r.GetPathId().IsEqual(pathId); });
    if (it == m_released.end()) return false;
    // A fresh serial: the slot it lands in may be the one it left, and handles given out
    // before the removal must stay dead.
    CachedFile record(it->GetWorld());
    record.SetPathId(it->GetPathId());
    m_released.erase(it);
    // A reload that fails keeps what the record still holds; its reason is not the answer.
    std::string ignored;
    CWorld* fresh = kind == Kind::World ? LoadWorld(path, keepLights, ignored) : LoadTextures(path, ignored);
    if (fresh) {
        record.MergeWorld(fresh);
        ObjectRef::Release(fresh);
    }
    if (Register(record).IsInvalid()) {
        error = CacheFull(path, m_capacity);
        return false;
    }
    return true;
}

CWorld* ResourcesManager::LoadWorld(const char* path, bool keepLights, std::string& error)
{
    Collect();
    ScopedCriticalSection load(m_loadLock);
    return m_pLoader->LoadWorldArchive(path, keepLights, &error);
}

CWorld* ResourcesManager::LoadTextures(const char* path, std::string& error)
{
    Collect();
    ScopedCriticalSection load(m_loadLock);
    CWorld* world = ZUN::CWorldManager::Create(kFileWorldClassId);
    if (!world) {
        error = std::string(path) + ": no file world could be made";
        return nullptr;
    }
    ObjectRef::AddRef(world);
    if (!m_pLoader->LoadTextureArchive(world, path, &error)) {
        ObjectRef::Release(world);
        return nullptr;
    }
    return world;
}

ResourcesManager::FileHandle ResourcesManager::FindFile(const CObjectId& pathId)
{
    ScopedCriticalSection lock(m_cacheLock);
    if (!m_bInitialized || m_cache.GetBucketCount() == 0) return kInvalidHandle;
    for (HandleTable::Slot* s : m_cache.GetBucket(0).used)
        if (s->record.GetPathId().IsEqual(pathId)) return {s->slotIndex, s->record.GetSerial()};
    return kInvalidHandle;
}

ResourcesManager::HandleTable::Slot* ResourcesManager::Resolve(const FileHandle& handle)
{
    if (handle.IsInvalid() || m_cache.GetBucketCount() == 0 || handle.index < 0) return nullptr;
    HandleTable::Bucket& b = m_cache.GetBucket(0);
    if (size_t(handle.index) >= b.slotCount) return nullptr;
    HandleTable::Slot& s = b.slots[size_t(handle.index)];
    if (!s.inUse || s.generation != m_generation || s.record.GetSerial() != handle.serial) return nullptr;
    return &s;
}

bool ResourcesManager::IsValidHandle(const FileHandle& handle)
{
    ScopedCriticalSection lock(m_cacheLock);
    return Resolve(handle) != nullptr;
}

CWorld* ResourcesManager::AcquireFileWorld(const FileHandle& handle)
{
    ScopedCriticalSection lock(m_cacheLock);
    HandleTable::Slot* s = Resolve(handle);
    if (!s || !s->record.GetWorld()) return nullptr;
    ObjectRef::AddRef(s->record.GetWorld());
    return s->record.GetWorld();
}

CWorld* ResourcesManager::GetFileWorld(const FileHandle& handle)
{
    ScopedCriticalSection lock(m_cacheLock);
    HandleTable::Slot* s = Resolve(handle);
    return s ? s->record.GetWorld() : nullptr;
}

ResourcesManager::FileHandle ResourcesManager::AddFileWorld(CWorld* world, const CObjectId& id)
{
    if (!world) return kInvalidHandle;
    CachedFile record(world);
    record.SetPathId(id);
    return Register(record);
}

ResourcesManager::FileHandle ResourcesManager::AddFileWorld(CWorld* world, const char* path)
{
    if (!world) return kInvalidHandle;
    CachedFile record(world);
    if (path) record.SetPathId(CObjectId(path));
    return Register(record);
}

ResourcesManager::FileHandle ResourcesManager::Register(const CachedFile& record)
{
    ScopedCriticalSection lock(m_cacheLock);
    HandleTable::Slot* s = m_cache.Allocate(nullptr);
    if (!s) return kInvalidHandle;
    s->record = record;
    s->cleared = 0;
    return {s->slotIndex, s->record.GetSerial()};
}

bool ResourcesManager::RemoveFile(const FileHandle& handle)
{
    ScopedCriticalSection lock(m_cacheLock);
    HandleTable::Slot* s = Resolve(handle);
    if (!s) return false;
    const bool dropped = s->record.TryUnload();
    if (!dropped) m_released.push_back(s->record);
    m_cache.Free(s);
    return dropped;
}

void ResourcesManager::ListFiles(std::vector<FileHandle>& handles)
{
    ScopedCriticalSection lock(m_cacheLock);
    handles.clear();
    if (m_cache.GetBucketCount() == 0) return;
    for (HandleTable::Slot* s : m_cache.GetBucket(0).used) handles.push_back({s->slotIndex, s->record.GetSerial()});
}

size_t ResourcesManager::GetReleasedCount()
{
    ScopedCriticalSection lock(m_cacheLock);
    return m_released.size();
}

void ResourcesManager::DropUnloadableReleased()
{
    m_released.erase(std::remove_if(m_released.begin(), m_released.end(), [](CachedFile& r) { return r.TryUnload(); }),
                     m_released.end());
}

uint32_t ResourcesManager::PurgeUnused()
{
    ScopedCriticalSection lock(m_cacheLock);
    uint32_t total = 0;
    for (;;) {
        const size_t before = m_released.size();
        DropUnloadableReleased();
        const uint32_t freed = uint32_t(before - m_released.size());
        if (freed == 0) return total;
        total += freed;
    }
}

uint32_t ResourcesManager::Collect()
{
    ScopedCriticalSection lock(m_cacheLock);
    if (!m_index.IsPrepared()) {
        DropUnloadableReleased();
        return 0;
    }
    uint32_t total = 0;
    for (;;) {
        m_index.Clear();
        DropUnloadableReleased();
        for (CachedFile& r : m_released)
            if (r.GetWorld() && r.GetWorld()->GetRefCount() == 1) m_index.AddReleasedWorld(r.GetWorld());
        if (m_cache.GetBucketCount() != 0)
            for (HandleTable::Slot* s : m_cache.GetBucket(0).used) m_index.AddLiveWorld(s->record.GetWorld());
        const uint32_t removed = m_index.PurgeReleased();
        DropUnloadableReleased();
        total += removed;
        if (removed == 0) break;
    }
    m_index.Clear();
    return total;
}

std::string ResourcesManager::FileBaseName(std::string_view path)
{
    size_t sep = path.find_last_of("\\/:");
    std::string_view name = sep == std::string_view::npos ? path : path.substr(sep + 1);
    size_t dot = name.find_last_of('.');
    if (dot != std::string_view::npos) name = name.substr(0, dot);
    return std::string(name);
}

bool CollectFilesWork::DoWork()
{
    if (ResourcesManager* target = GetTarget()) target->Collect();
    return true;
}
