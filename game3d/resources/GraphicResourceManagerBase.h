// The registry of built graphic resources (scenes made components, worlds, textures,
// particle records) and the protocol every builder follows: a begin step that claims the
// id and gathers the type's children and files, a register step that files the built
// resource. The resource types come from the descriptor file, read once.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game3d/resources/CustomTexturePoolResource.h"
#include "game3d/resources/GraphicComponentResource.h"
#include "game3d/resources/ResourceComposite.h"
#include "game3d/resources/ResourceId.h"
#include "game3d/resources/ResourceParams.h"
#include "game3d/resources/ResourceTypeEntry.h"
#include "game3d/resources/ResourcesManager.h"
#include "game3d/resources/TextureResource.h"
#include "game3d/resources/WorldResource.h"
#include "libs/genericlib/CriticalSection.h"
#include "libs/genericlib/Memory.h"

namespace ZUN {
class CEngine;
}

namespace ResourceManagement {

class GraphicResourceManagerBase {
public:
    GraphicResourceManagerBase();
    GraphicResourceManagerBase(const GraphicResourceManagerBase&) = delete;
    GraphicResourceManagerBase& operator=(const GraphicResourceManagerBase&) = delete;
    // The set manager unloads the resources it asked for; those still registered are deleted
    // with the manager.
    virtual ~GraphicResourceManagerBase();

    // Reads the resource types once; true at once when already done. False (and still
    // uninitialised, so a later call may try again) when the file does not load; the
    // reason is then in GetInitializeError.
    virtual bool Initialize(const char* descriptorFile, ZUN::CEngine* engine);
    bool IsInitialized() const { return m_bInitialized; }
    const std::string& GetInitializeError() const { return m_initializeError; }
    ZUN::CEngine* GetEngine() const { return m_pEngine; }

    Resource* FindResource(const ResourceId& id);
    bool ContainsResource(const ResourceId& id);
    // The resource's count (and its children's) up or down; false when absent.
    bool AcquireResource(const ResourceId& id);
    bool ReleaseResource(const ResourceId& id);
    // Table positions; the count when absent. The caller holds the lock. LocateSlot also
    // writes the found position into the resource's own id, so its next look-up is direct.
    size_t FindSlot(const ResourceId& id) const;
    size_t LocateSlot(const ResourceId& id);
    ResourceId FindResourceIdByAlias(const ResourceId& alias) const;
    // A claim of the id by a build; `owner`, when given, is the object the begin step
    // filled, the only one its register step then accepts.
    bool MarkPending(const ZUN::CObjectId& id, const Resource* owner = nullptr);
    bool ClearPending(const ZUN::CObjectId& id);
    bool IsPending(const ZUN::CObjectId& id) const;

    // The first entry of the type that the request fits (the same number of values as
    // key parameters, none empty); without a request only an entry without keys fits.
    const ResourceTypeEntry* FindTypeEntry(const ZUN::CObjectId& typeId, const ResourceParams* request) const;
    std::vector<FileEntry> CollectTypeFiles(const ZUN::CObjectId& typeId, const ResourceParams* request) const;
    // The type name, the request's key values and those of its sub-requests joined by
    // '_' (an index "_N" when no value was added and N is not 0), hashed.
    ZUN::CObjectId MakeResourceId(const ZUN::CObjectId& typeId, const ResourceParams* request, unsigned index) const;
    // The name MakeResourceId hashes; empty when no type entry fits.
    std::string MakeResourceName(const ZUN::CObjectId& typeId, const ResourceParams* request, unsigned index) const;
    GraphicComponentResource* FindGraphicComponent(const ZUN::CObjectId& typeId, const ResourceParams* request,
                                                   unsigned index);

    void ResolveDependencies(ResourceComposite& resource, const ResourceTypeEntry& entry, const ResourceParams* request);
    void ApplyTypeFiles(ResourceComposite& resource, const ResourceTypeEntry& entry, const ResourceParams* request);

    // The build protocol, one pair per resource kind. Begin builds the object in the
    // caller's storage and, when this call claimed the id, gives it its children and
    // files; a call that did not claim it returns the object bare. Register files a heap
    // copy (owned by the table) and answers it, or null when the id was not claimed by a
    // begin step (cancelled, or another builder holds it) or the manager is not ready.
    template <typename TKind>
    TKind& BeginResource(TKind& out, const ZUN::CObjectId& id, const ZUN::CObjectId& typeId,
                         const ResourceParams* request, bool* claimed = nullptr);
    template <typename TKind>
    TKind* RegisterResource(const TKind& resource);

    ResourceComposite& BeginComposite(ResourceComposite& out, const ZUN::CObjectId& id, const ZUN::CObjectId& type,
                                      const ResourceParams* request, bool* claimed = nullptr)
    {
        return BeginResource(out, id, type, request, claimed);
    }
    ResourceComposite* RegisterComposite(const ResourceComposite& r) { return RegisterResource(r); }
    CustomTexturePoolResource& BeginCustomTexturePool(CustomTexturePoolResource& out, const ZUN::CObjectId& id,
                                                      const ZUN::CObjectId& type, const ResourceParams* request,
                                                      bool* claimed = nullptr)
    {
        return BeginResource(out, id, type, request, claimed);
    }
    CustomTexturePoolResource* RegisterCustomTexturePool(const CustomTexturePoolResource& r)
    {
        return RegisterResource(r);
    }
    GraphicComponentResource& BeginGraphicComponent(GraphicComponentResource& out, const ZUN::CObjectId& id,
                                                    const ZUN::CObjectId& type, const ResourceParams* request,
                                                    bool* claimed = nullptr)
    {
        return BeginResource(out, id, type, request, claimed);
    }
    GraphicComponentResource* RegisterGraphicComponent(const GraphicComponentResource& r)
    {
        return RegisterResource(r);
    }
    WorldResource& BeginWorld(WorldResource& out, const ZUN::CObjectId& id, const ZUN::CObjectId& type,
                              const ResourceParams* request, bool* claimed = nullptr)
    {
        return BeginResource(out, id, type, request, claimed);
    }
    WorldResource* RegisterWorld(const WorldResource& r) { return RegisterResource(r); }
    TextureResource& BeginTexture(TextureResource& out, const ZUN::CObjectId& id, const ZUN::CObjectId& type,
                                  const ResourceParams* request, bool* claimed = nullptr)
    {
        return BeginResource(out, id, type, request, claimed);
    }
    TextureResource* RegisterTexture(const TextureResource& r) { return RegisterResource(r); }
    ResourceImpl<ZUN_SLegacyPSystem>& BeginParticleSystem(ResourceImpl<ZUN_SLegacyPSystem>& out,
                                                          const ZUN::CObjectId& id, const ZUN::CObjectId& type,
                                                          const ResourceParams* request, bool* claimed = nullptr)
    {
        return BeginResource(out, id, type, request, claimed);
    }
    ResourceImpl<ZUN_SLegacyPSystem>* RegisterParticleSystem(const ResourceImpl<ZUN_SLegacyPSystem>& r)
    {
        return RegisterResource(r);
    }
    ResourceImpl<ZUN_SLegacyPType>& BeginParticleType(ResourceImpl<ZUN_SLegacyPType>& out, const ZUN::CObjectId& id,
                                                      const ZUN::CObjectId& type, const ResourceParams* request,
                                                      bool* claimed = nullptr)
    {
        return BeginResource(out, id, type, request, claimed);
    }
    ResourceImpl<ZUN_SLegacyPType>* RegisterParticleType(const ResourceImpl<ZUN_SLegacyPType>& r)
    {
        return RegisterResource(r);
    }

    // Gives the id back after a failed build, so a later request may build it again.
    bool CancelResource(const Resource& resource);
    // Takes a kept file out of an unreferenced resource and its children.
    bool DetachFileFromTree(const ResourceId& id, const ResourcesManager::FileHandle& handle);
    // The build of a resource made of its type's files alone; always true (a refused file
    // is left out, its reason in GetLastFileError).
    virtual bool LoadFilesResource(const ResourceId& resource, const ZUN::CObjectId& typeId,
                                   const ResourceParams& request);

    // Takes the resource out of the table (the set manager's unload); null when absent.
    // The caller holds the lock and deletes what it gets.
    Resource* RemoveResource(const ResourceId& id);

    CriticalSection& GetLock() { return m_lock; }
    ResourcesManager& GetResourcesManager() { return m_resourcesManager; }
    size_t GetResourceCount() const { return m_resources.size(); }
    Resource* GetResourceAt(size_t slot) const { return slot < m_resources.size() ? m_resources[slot] : nullptr; }
    size_t GetTypeCount() const { return m_types.size(); }
    const ResourceTypeEntry& GetTypeAt(size_t index) const { return m_types[index]; }
    std::string GetLastFileError();

    // The works registry key of the file-loading work.
    static const ZUN::CObjectId kLoadFilesWorkId;

protected:
    // The resources manager's set-up (a test may hand in a file reader first).
    static constexpr uint32_t kFileCapacity = 200;

private:
    // The name MakeResourceName answers, appended to `name`.
    void BuildResourceName(std::string& name, const ZUN::CObjectId& typeId, const ResourceParams* request,
                           unsigned index) const;
    size_t AppendSubResourceNames(std::string& name, const ZUN::CObjectId& typeId, const ResourceParams* request) const;
    void ClaimChildren(ResourceComposite& resource, const ZUN::CObjectId& typeId, const ResourceParams* request);
    Resource* Append(Resource* copy);

    std::vector<ResourceTypeEntry> m_types;
    CriticalSection m_lock;
    bool m_bInitialized = false;
    std::vector<Resource*> m_resources;
    ResourcesManager m_resourcesManager;
    struct PendingId {
        ZUN::CObjectId id;
        const Resource* owner;
    };
    bool IsClaimedBy(const ZUN::CObjectId& id, const Resource* owner) const;

    std::vector<PendingId> m_pending;
    ZUN::CEngine* m_pEngine = nullptr;
    std::string m_initializeError;
    std::string m_lastFileError;
};

template <typename TKind>
TKind& GraphicResourceManagerBase::BeginResource(TKind& out, const ZUN::CObjectId& id, const ZUN::CObjectId& typeId,
                                                 const ResourceParams* request, bool* claimed)
{
    ScopedCriticalSection guard(m_lock);
    const bool mine = MarkPending(id, &out);
    if (claimed) *claimed = mine;
    if (mine) ClaimChildren(out, typeId, request);
    return out;
}

template <typename TKind>
TKind* GraphicResourceManagerBase::RegisterResource(const TKind& resource)
{
    if (!m_bInitialized) return nullptr;
    ScopedCriticalSection guard(m_lock);
    // Only the object whose begin step claimed the id: a bare build that began while the
    // claim was held must not take its place.
    if (!IsClaimedBy(resource.GetResourceId().id, &resource)) return nullptr;
    ClearPending(resource.GetResourceId().id);
    TKind* copy = MemNew<TKind>(resource);
    // Without memory for the copy the id may be built again.
    if (!copy) return nullptr;
    return static_cast<TKind*>(Append(copy));
}

} // namespace ResourceManagement
