// One built piece of 3D content as the construction code holds it (a track, a car with its
// crew, a texture, the work-texture pool): the files loaded for it, each in a world of its
// own, that it hands to a render world and takes back; counted by its holders and unloaded
// when nobody holds it.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "game3d/resources/ResourceId.h"
#include "game3d/resources/ResourcesManager.h"

namespace RenderLib {
class Base3dWorld;
}

namespace ResourceManagement {

class Resource {
public:
    // What a resource built from an id alone answers as its class.
    static constexpr ZUN::CObjectId kUndefinedClassId{"UNDEFINED_RESOURCE"};
    // Defined beside the others; no resource class answers it.
    static constexpr ZUN::CObjectId kTrackClassId{"TrackResource"};

    struct FileEntry {
        // The file's label in its resource type, or "Cloned" for a copied scene.
        ZUN::CObjectId label;
        ResourcesManager::FileHandle handle;
        // One reference held; null while no file is attached.
        ZUN::CWorld* world = nullptr;
        // Only these entries are handed to render worlds.
        bool transfer = false;
    };

    Resource(const ResourceId& id, ResourcesManager* manager);
    Resource(const ResourceId& id, ResourcesManager* manager, const ZUN::CObjectId& classId);
    // The copy takes references of its own on the file worlds.
    Resource(const Resource& other);
    Resource& operator=(const Resource&) = delete;
    // Releases the file worlds still held.
    virtual ~Resource();

    virtual void AddRef() { ++m_refCount; }
    virtual void Release() { --m_refCount; }
    virtual bool IsReferenced() const { return m_refCount != 0; }
    virtual size_t GetChildCount() const { return 0; }
    virtual Resource* GetChild(size_t index) const { return nullptr; }
    // Hands the flagged files' content to the render world (null: nothing), at once or
    // through a command of the world's own; the removal forms take it back.
    virtual void TransferTo(RenderLib::Base3dWorld* world);
    virtual void PostTransferTo(RenderLib::Base3dWorld* world);
    virtual void RemoveFrom(RenderLib::Base3dWorld* world);
    virtual void PostRemoveFrom(RenderLib::Base3dWorld* world);
    // Gives back what the resource built from its files.
    virtual void ReleaseContents() {}
    // Whether the manager, when it goes, gives back this resource's contents: a counted
    // engine object it holds one reference on, or a record only the resource reads; not an
    // object its users may own by then.
    virtual bool IsReleasedWithManager() const { return false; }

    // On an unsealed resource: a file to be attached later under the label.
    void AddFile(const ZUN::CObjectId& label);
    FileEntry* FindFileEntry(const ZUN::CObjectId& label);
    // No reference is added.
    ZUN::CWorld* GetFileWorldByLabel(const ZUN::CObjectId& label);
    ResourcesManager::FileHandle GetFileHandle(size_t index) const;
    // Attaches a loaded file to the first entry of the label; false for a handle the
    // manager does not know or an unknown label (the entry is then left as it was).
    bool ReplaceFile(const ZUN::CObjectId& label, const ResourcesManager::FileHandle& handle, bool transfer);
    // ReplaceFile, or, for a label the type does not list (a copied scene under "Cloned"),
    // a new entry even on a sealed resource; false for a handle the manager does not know.
    bool AttachFile(const ZUN::CObjectId& label, const ResourcesManager::FileHandle& handle, bool transfer);
    // Takes out the first entry holding the handle (a file another resource keeps).
    bool DetachFile(const ResourcesManager::FileHandle& handle);
    // Once nobody holds it: gives back what it built and hands its files back to the
    // manager; the entries keep their world references until the resource goes.
    void Unload();

    void Seal() { m_bSealed = true; }
    bool IsSealed() const { return m_bSealed; }
    const ZUN::CObjectId& GetClassId() const { return m_classId; }
    int32_t GetRefCount() const { return m_refCount; }
    const ResourceId& GetResourceId() const { return m_id; }
    // The table position the graphic resource manager found the resource at.
    void RepairInstance(int32_t slot) { m_id.instance = slot; }
    const ResourceId& GetAlias() const { return m_alias; }
    void SetAlias(const ResourceId& alias) { m_alias = alias; }
    ResourcesManager* GetManager() const { return m_pManager; }
    size_t GetFileCount() const { return m_files.size(); }
    const FileEntry& GetFileAt(size_t index) const { return m_files[index]; }

protected:
    // The resource's own files only, not its children's.
    void TransferFiles(RenderLib::Base3dWorld* world, bool remove, bool posted) const;

    int32_t m_refCount = 0;

private:
    ZUN::CObjectId m_classId;
    ResourcesManager* m_pManager;
    ResourceId m_id;
    ResourceId m_alias;
    std::vector<FileEntry> m_files;
    bool m_bSealed = false;
};

} // namespace ResourceManagement
