// Keeps loaded the 3D resources the current game situation needs (the menu scene, the
// cars and crews of a race). A situation asks for a named set with its concrete requests;
// the manager builds what is missing through the works of the resource types on the
// worker, keeps what the new set shares with the old, releases the rest and files every
// built resource by type in a tracker others query and observe.
#pragma once
#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "game3d/resources/GraphicResourceManagerBase.h"
#include "game3d/resources/GroupOrganizer.h"
#include "game3d/resources/ResourceMetadata.h"
#include "game3d/resources/ResourceSet.h"
#include "game3d/resources/SetParameter.h"
#include "game3d/resources/WorkingThread.h"
#include "libs/genericlib/CriticalSection.h"
#include "libs/genericlib/Functor.h"

namespace ZUN {
class CThreadManager;
}

namespace ResourceManagement {

class SetManager {
public:
    struct ResourceRequest {
        ResourceId resourceId;
        // The set entry's type, then the component type of each nesting level; the last is
        // the resource's own type and its tracker group.
        // Empty while a one-level request is resolved: its type is `type` alone, and the
        // path is written when the request is started (see Materialize).
        TypePath typePath;
        ZUN::CObjectId type;
        ResourceParams params;
        // While the set is resolved: the caller's request, copied into `params` only when
        // the request is started (a resource already tracked never needs the copy).
        const ResourceParams* source = nullptr;
        uint32_t workId = WorkingThread::kInvalidWorkId;
        uint32_t stamp = 0;
        bool wanted = true;
        const ZUN::CObjectId& GetType() const { return typePath.empty() ? type : typePath.back(); }
        bool HasPath(const TypePath& path) const
        {
            if (typePath.empty()) return path.size() == 1 && path[0] == type;
            return typePath.size() == path.size() && std::equal(path.begin(), path.end(), typePath.begin());
        }
        // Gives the request its own path and request, read until then from the resolution.
        void Materialize()
        {
            if (typePath.empty()) typePath.assign(1, type);
            if (source) {
                params = *source;
                source = nullptr;
            }
        }
    };
    struct TrackerHelper {
        struct GroupItem {
            ResourceId id;
            ResourceParams request;
            TypePath typePath;
            uint32_t stamp = 0;
        };
    };
    using Tracker = GroupOrganizer<TrackerHelper::GroupItem>;
    using Observer = Tracker::GroupObserver;
    using FileHandle = ResourcesManager::FileHandle;

    // The program's manager (on the program's worker), made on first call.
    static SetManager* GetInstance();

    // Files the resources manager's collection work in the works registry.
    explicit SetManager(WorkingThread* worker = nullptr);
    ~SetManager();
    SetManager(const SetManager&) = delete;
    SetManager& operator=(const SetManager&) = delete;

    // Reads the set description once and starts the worker on the thread manager (none:
    // the caller starts it). False, with the reason in GetInitializeError, when the file
    // does not load.
    bool Initialize(const char* setFile, GraphicResourceManagerBase* manager, ZUN::CThreadManager* threads = nullptr);
    const std::string& GetInitializeError() const { return m_initializeError; }
    // What the set table's build found amiss without refusing it: a set built on a
    // dependency that had not yet taken its own dependencies (one pass in table order)
    // misses their resources unless it names them itself.
    const std::vector<std::string>& GetBuildWarnings() const { return m_buildWarnings; }

    // Makes the set current with these requests: what is missing is queued, what the set
    // keeps stays, the rest is released. False (nothing changed) for an unknown set. The
    // requests are read, not copied: a resource already tracked costs no allocation.
    bool RequestSet(const ZUN::CObjectId& setId, const SetParameterList& parameters);
    // Appends the ids of the tracked resources of the type; answers how many.
    size_t GetTrackedResources(const ZUN::CObjectId& type, std::vector<ResourceId>& out);
    // The request of a tracked resource, else of a pending one, else null.
    const ResourceParams* GetRequestParams(const ZUN::CObjectId& type, const ResourceId& id);
    bool ReleaseTracked(const ZUN::CObjectId& type, const ResourceId& id, bool force);
    // Unloads a resource some code built outside the sets (a race's own track), with its
    // children nobody holds; false when it is absent or still held.
    bool UnloadUntracked(const ResourceId& id) { return UnloadResource(id); }
    unsigned CountInstances(const TypePath& path);
    // The completion of every creation work (main side).
    void OnWorkDone(unsigned workId, WorkingThread::eWorkResult result);

    Tracker& GetTracker() { return m_tracker; }
    const ResourceSet* GetCurrentSet() const { return m_pCurrentSet; }
    const ResourceSet* FindSet(const ZUN::CObjectId& id) const;
    size_t GetPendingCount();
    const ResourceRequest* FindPending(const ZUN::CObjectId& type, const ZUN::CObjectId& id);
    // The operator used from the set to itself: "intersection", "union",
    // "relative_complement" or "symmetric_difference" (a name matching none: intersection).
    ZUN::CObjectId GetOperatorName(const ZUN::CObjectId& setId) const;

    using IdList = std::vector<ZUN::CObjectId>;
    using Operator = void (*)(const IdList& first, const IdList& second, IdList& out);
    struct OperatorEntry {
        Operator function;
        ZUN::CObjectId name;
    };
    // The four operators, then "__LAST__" without a function.
    static const OperatorEntry kOperators[5];

private:
    using RequestList = std::vector<ResourceRequest>;
    using KeepList = std::vector<FileHandle>;

    void BuildSetTable(const SetMetadata& data);
    ResourceSet* FindSetMutable(const ZUN::CObjectId& id);
    Operator ChooseOperator(const ZUN::CObjectId& setId) const;
    ResourceId ResolveRequest(TypePath& path, const ResourceParams& params, uint64_t multiplicity,
                              RequestList& requests, KeepList& keep);
    void CollectKeepFiles(const ZUN::CObjectId& type, const ResourceParams& params, KeepList& keep);
    ZUN::CObjectId ChooseInstance(const ResourceTypeEntry& entry, const ZUN::CObjectId& type,
                                  const ResourceParams& params, uint64_t multiplicity, const RequestList& requests);
    bool StartRequest(ResourceRequest& request);
    void ReleaseOldest(const ZUN::CObjectId& type);
    bool IsOverCapacity(const ResourceRequest& request);
    bool UnloadResource(const ResourceId& id);
    void DetachKeptFiles(const ResourceId& id, const KeepList& keep);
    void CollectResourceFiles(const ResourceId& id, KeepList& out);
    uint32_t MaximumOf(const TypePath& path) const;
    bool IsCached(const TypePath& path) const;
    std::vector<ResourceRequest>::iterator FindPendingIt(const ZUN::CObjectId& type, const ZUN::CObjectId& id);

    const ResourceSet* m_pCurrentSet = nullptr;
    GraphicResourceManagerBase* m_pGraphics = nullptr;
    WorkingThread* m_pWorker;
    Tracker m_tracker;
    MetadataRecordPtr<SetMetadata> m_description;
    std::vector<std::pair<ZUN::CObjectId, ResourceSet>> m_sets;
    std::vector<ResourceRequest> m_pending;
    uint32_t m_stamp = 0;
    CriticalSection m_lock;
    ZUN::GFunctor2C<SetManager, unsigned int, WorkingThread::eWorkResult> m_completion{this, &SetManager::OnWorkDone};
    std::string m_initializeError;
    std::vector<std::string> m_buildWarnings;
};

} // namespace ResourceManagement
