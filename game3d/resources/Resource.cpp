#include "game3d/resources/Resource.h"

#include "libs/renderlib/world/Base3dWorld.h"
#include "libs/renderlib/world/WorldResourceTransfer.h"

namespace ResourceManagement {

Resource::Resource(const ResourceId& id, ResourcesManager* manager) : Resource(id, manager, kUndefinedClassId) {}

Resource::Resource(const ResourceId& id, ResourcesManager* manager, const ZUN::CObjectId& classId)
    : m_classId(classId), m_pManager(manager), m_id(id)
{
}

Resource::Resource(const Resource& other)
    : m_refCount(other.m_refCount),
      m_classId(other.m_classId),
      m_pManager(other.m_pManager),
      m_id(other.m_id),
      m_alias(other.m_alias),
      m_files(other.m_files),
      m_bSealed(other.m_bSealed)
{
    // The manager hands out the copy's own references, by handle: a file removed since
    // leaves the copy's entry without a world.
    for (FileEntry& e : m_files) e.world = m_pManager ? m_pManager->AcquireFileWorld(e.handle) : nullptr;
}

Resource::~Resource()
{
    for (FileEntry& e : m_files) ZUN::ObjectRef::Release(e.world);
}

void Resource::AddFile(const ZUN::CObjectId& label)
{
    if (m_bSealed) return;
    FileEntry entry;
    entry.label = label;
    m_files.push_back(entry);
}

Resource::FileEntry* Resource::FindFileEntry(const ZUN::CObjectId& label)
{
    for (FileEntry& e : m_files)
        if (e.label == label) return &e;
    return nullptr;
}

ZUN::CWorld* Resource::GetFileWorldByLabel(const ZUN::CObjectId& label)
{
    const FileEntry* e = FindFileEntry(label);
    return e ? e->world : nullptr;
}

ResourcesManager::FileHandle Resource::GetFileHandle(size_t index) const
{
    return index < m_files.size() ? m_files[index].handle : ResourcesManager::kInvalidHandle;
}

bool Resource::ReplaceFile(const ZUN::CObjectId& label, const ResourcesManager::FileHandle& handle, bool transfer)
{
    if (!m_pManager || !m_pManager->IsValidHandle(handle)) return false;
    FileEntry* e = FindFileEntry(label);
    if (!e) return false;
    ZUN::ObjectRef::Release(e->world);
    e->handle = handle;
    e->world = m_pManager->AcquireFileWorld(handle);
    e->transfer = transfer;
    return true;
}

bool Resource::AttachFile(const ZUN::CObjectId& label, const ResourcesManager::FileHandle& handle, bool transfer)
{
    if (FindFileEntry(label)) return ReplaceFile(label, handle, transfer);
    if (!m_pManager || !m_pManager->IsValidHandle(handle)) return false;
    FileEntry entry;
    entry.label = label;
    entry.handle = handle;
    entry.world = m_pManager->AcquireFileWorld(handle);
    entry.transfer = transfer;
    m_files.push_back(entry);
    return true;
}

bool Resource::DetachFile(const ResourcesManager::FileHandle& handle)
{
    if (!m_pManager || !m_pManager->IsValidHandle(handle)) return false;
    for (auto it = m_files.begin(); it != m_files.end(); ++it) {
        if (it->handle == handle) {
            ZUN::ObjectRef::Release(it->world);
            m_files.erase(it);
            return true;
        }
    }
    return false;
}

void Resource::Unload()
{
    if (IsReferenced()) return;
    ReleaseContents();
    if (!m_pManager) return;
    for (const FileEntry& e : m_files)
        if (!e.handle.IsInvalid()) m_pManager->RemoveFile(e.handle);
}

void Resource::TransferFiles(RenderLib::Base3dWorld* world, bool remove, bool posted) const
{
    if (!world) return;
    // A world no engine runs has nothing that would run a posted command (the post would be
    // dropped): nothing draws it either, so it takes the lists at once.
    if (!world->GetEngine()) posted = false;
    for (const FileEntry& e : m_files) {
        if (!e.transfer || !e.world) continue;
        // Objects, alpha objects, meshes, materials, textures, animations, animators; the
        // skeletons come with the objects that use them.
        const RenderLib::WorldResources lists = RenderLib::WorldResources::Of(*e.world);
        // The world's answer is not ours to act on: a list it could not merge stays where
        // the file world keeps it.
        if (remove)
            posted ? world->AsyncRemoveResources(lists) : world->RemoveResources(lists);
        else
            posted ? world->AsyncTransferResources(lists) : world->TransferResources(lists);
    }
}

void Resource::TransferTo(RenderLib::Base3dWorld* world) { TransferFiles(world, false, false); }
void Resource::PostTransferTo(RenderLib::Base3dWorld* world) { TransferFiles(world, false, true); }
void Resource::RemoveFrom(RenderLib::Base3dWorld* world) { TransferFiles(world, true, false); }
void Resource::PostRemoveFrom(RenderLib::Base3dWorld* world) { TransferFiles(world, true, true); }

} // namespace ResourceManagement
