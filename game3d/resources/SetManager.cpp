/*
 * Moves the loaded graphic resources from one resource set to the next. Initialize builds a table
 * of sets sorted by id; RequestSet resolves the wanted resources against the chosen set, releases
 * what the set's operator does not keep, and queues loading works on the worker. A request waits
 * in m_pending until OnWorkDone moves it into m_tracker, fails it or unloads its result. m_lock
 * guards both lists and is taken again by helpers while a caller already holds it, so it has to be
 * re-entrant. Where the graphics manager's lock is needed as well, it is taken after m_lock.
 */
#include "game3d/resources/SetManager.h"

#include <algorithm>
#include <cstdio>
#include <deque>
#include <new>

#include "game3d/resources/IGameGraphicResourceManager.h"
#include "game3d/resources/LoadFilesWork.h"
#include "game3d/resources/ResourceWorkParams.h"
#include "game3d/resources/ResourceTextParsers.h"
#include "libs/genericlib/Registry.h"
#include "platform/render/Engine.h"

namespace ResourceManagement {

namespace {

// A resource with this remove behaviour outlives a change of set: RequestSet leaves it loaded, and
// when room is needed the oldest instance of its type is released instead.
const ZUN::CObjectId kCache("Cache");
const ZUN::CObjectId kIntersection("intersection");

bool Contains(const SetManager::IdList& list, const ZUN::CObjectId& id)
{
    return std::find(list.begin(), list.end(), id) != list.end();
}

// The operators append to `out` and keep the order of `a`, so callers pass an empty list. For a =
// {x, y} and b = {y, z} this one gives {y}.
void Intersection(const SetManager::IdList& a, const SetManager::IdList& b, SetManager::IdList& out)
{
    for (const ZUN::CObjectId& id : a)
        if (Contains(b, id)) out.push_back(id);
}

// Keeps the whole first list, so under this operator RequestSet releases no instance of a type
// that reaches the comparison. Unlike the others it overwrites `out` rather than appending to it.
void Union(const SetManager::IdList& a, const SetManager::IdList& b, SetManager::IdList& out)
{
    out = a;
    for (const ZUN::CObjectId& id : b)
        if (!Contains(out, id)) out.push_back(id);
}

// The reverse of the intersection for the first list: what is requested again goes and the rest
// stays. {x, y} against {y, z} gives {x}.
void RelativeComplement(const SetManager::IdList& a, const SetManager::IdList& b, SetManager::IdList& out)
{
    for (const ZUN::CObjectId& id : a)
        if (!Contains(b, id)) out.push_back(id);
}

// {x, y} against {y, z} gives {x, z}. The z comes from the second list and is never looked up by
// RequestSet, so there the effect equals the relative complement.
void SymmetricDifference(const SetManager::IdList& a, const SetManager::IdList& b, SetManager::IdList& out)
{
    RelativeComplement(a, b, out);
    for (const ZUN::CObjectId& id : b)
        if (!Contains(a, id)) out.push_back(id);
}

bool SamePathOf(const TypePath& a, const TypePath& b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin());
}

// Looser than an exact match: a nested path counts as belonging to the set when the set lists a
// leading part of it. Without a set nothing belongs.
bool HasPrefixIn(const ResourceSet* set, const TypePath& path)
{
    return set && set->FindLongestPrefix(path) != nullptr;
}

// Orders by slot index, then by serial. RequestSet sorts with it so that equal handles become
// neighbours and std::unique can drop the duplicates.
bool Less(const ResourcesManager::FileHandle& a, const ResourcesManager::FileHandle& b)
{
    return a.index != b.index ? a.index < b.index : a.serial < b.serial;
}

} // namespace

// Looked up by name from the description's operations. The last entry has a name but a null
// function, so a lookup that lands on it falls back to the intersection.
const SetManager::OperatorEntry SetManager::kOperators[5] = {
    {&Intersection, ZUN::CObjectId("intersection")},
    {&Union, ZUN::CObjectId("union")},
    {&RelativeComplement, ZUN::CObjectId("relative_complement")},
    // Only whether an element of the first list is kept matters here.
    {&SymmetricDifference, ZUN::CObjectId("symmetric_difference")},
    {nullptr, ZUN::CObjectId("__LAST__")},
};

// Made on first use and never deleted, so the destructor does not run for this instance. The
// allocation does not throw: callers can get null when memory runs out.
SetManager* SetManager::GetInstance()
{
    static SetManager* s_instance = new (std::nothrow) SetManager();
    return s_instance;
}

// A null worker selects the shared one. The collection work is registered here rather than in
// Initialize, so its creator is known before a set can be requested.
SetManager::SetManager(WorkingThread* worker) : m_pWorker(worker ? worker : &WorkingThread::GetInstance())
{
    m_lock.Init();
    if (WorksRegistry* registry = WorksRegistry::GetInstance())
        registry->RegisterCreator(CollectFilesWork::kTypeId, []() -> WorkBase* { return MemNew<CollectFilesWork>(); });
}

SetManager::~SetManager()
{
    // Works still queued would call back into a manager that is gone.
    ScopedCriticalSection guard(m_lock);
    for (const ResourceRequest& r : m_pending) m_pWorker->CancelWork(r.workId);
}

bool SetManager::Initialize(const char* setFile, GraphicResourceManagerBase* manager, ZUN::CThreadManager* threads)
{
    ScopedCriticalSection guard(m_lock);
    // A repeated call changes nothing once both the description and a manager are in place. After
    // a call with a null manager the next one loads the description again.
    if (m_description && m_pGraphics) return true;
    // Loaded into a local first, so a file that does not load leaves the earlier description and
    // table as they were and sets only the error text.
    MetadataRecordPtr<SetMetadata> data = LoadSetData(setFile);
    if (!data) {
        m_initializeError = std::string(setFile ? setFile : "(no file)") + ": the resource sets do not load";
        return false;
    }
    m_description = std::move(data);
    m_pGraphics = manager;
    // The current set points into m_sets, which BuildSetTable clears, so it is forgotten before
    // the table is rebuilt.
    m_pCurrentSet = nullptr;
    BuildSetTable(*m_description);
    // An explicit thread manager wins; otherwise the engine's is used. With neither, Initialize
    // still succeeds but does not start the worker.
    if (!threads && manager && manager->GetEngine()) threads = manager->GetEngine()->GetThreadManager();
    if (threads) m_pWorker->Start(threads);
    if (WorksRegistry* registry = WorksRegistry::GetInstance())
        registry->RegisterCreator(GraphicResourceManagerBase::kLoadFilesWorkId.Get64(),
                                  []() -> WorkBase* { return MemNew<LoadFilesWork>(); });
    m_initializeError.clear();
    return true;
}

void SetManager::BuildSetTable(const SetMetadata& data)
{
    m_sets.clear();
    // Inserts at the lower bound to keep the table sorted by id, which the binary search in
    // FindSetMutable depends on. A second set with the same id replaces the first.
    auto insert = [this](ResourceSet&& set) {
        // Copied before the set is moved into the table, since the id is still needed for the
        // search and as the key.
        const ZUN::CObjectId id = set.GetId();
        auto it = std::lower_bound(m_sets.begin(), m_sets.end(), id,
                                   [](const auto& e, const ZUN::CObjectId& key) { return e.first < key; });
        if (it != m_sets.end() && it->first == id) it->second = std::move(set);
        else m_sets.emplace(it, id, std::move(set));
    };
    // Breadth first: a nested set holds its parent's resources and its own.
    std::deque<std::pair<const ResourceSetMetadata*, ResourceSet>> queue;
    for (const ResourceSetMetadata& m : data.m_aSets) queue.emplace_back(&m, ResourceSet(m));
    while (!queue.empty()) {
        auto [meta, set] = std::move(queue.front());
        queue.pop_front();
        for (const ResourceSetMetadata& child : meta->m_aSets) {
            ResourceSet nested(child);
            // The parent has already taken in its own parent, so one merge carries the whole
            // chain: with A holding B and B holding C, B gets A's entries and C gets those of B
            // and A.
            nested.MergeFrom(set);
            queue.emplace_back(&child, std::move(nested));
        }
        // Has to come after the children have merged from the set, because inserting moves it
        // away.
        insert(std::move(set));
    }
    // One pass: a dependency gives what it holds at that moment. One that comes later in
    // the table has not taken its own dependencies yet: what they hold is lost to the set
    // unless the set names them too, which the warning says.
    m_buildWarnings.clear();
    // The table keeps ids; the names the warnings give are those the description wrote.
    std::vector<std::pair<ZUN::CObjectId, std::string>> names;
    // Only the top-level sets' dependency lists are read for names, so an id written nowhere else
    // than in a nested set is shown in hexadecimal. A list such as "a, b" is cut at the commas and
    // trimmed of spaces to "a" and "b"; empty items are skipped.
    for (const ResourceSetMetadata& m : data.m_aSets) {
        std::string_view list(m.m_szDependsOn.c_str());
        while (!list.empty()) {
            const size_t comma = list.find(',');
            std::string_view item = list.substr(0, comma);
            while (!item.empty() && item.front() == ' ') item.remove_prefix(1);
            while (!item.empty() && item.back() == ' ') item.remove_suffix(1);
            if (!item.empty()) names.emplace_back(ZUN::CObjectId(std::string(item).c_str()), std::string(item));
            // Without a further comma the rest becomes empty and ends the loop; otherwise it
            // starts just behind the comma.
            list = comma == std::string_view::npos ? std::string_view() : list.substr(comma + 1);
        }
    }
    auto nameOf = [&names](const ZUN::CObjectId& id) {
        for (const auto& [known, name] : names)
            if (known == id) return name;
        char hex[24];
        std::snprintf(hex, sizeof hex, "0x%016llX", static_cast<unsigned long long>(id.Get64()));
        return std::string(hex);
    };
    // Ids of the sets that have already taken their dependencies. A dependency found here is
    // complete and needs no warning.
    std::vector<ZUN::CObjectId> merged;
    // The order is that of the ids in the table, not that of the description. With the order A, B,
    // C, where A depends on B and B on C, A merges B before B holds C's resources, and a warning
    // is recorded unless A names C itself.
    for (auto& [id, set] : m_sets) {
        for (size_t i = 0; i < set.GetDependencyCount(); ++i) {
            const ZUN::CObjectId& name = set.GetDependency(i);
            ResourceSet* dependency = FindSetMutable(name);
            // A dependency on an unknown set is passed over without a warning.
            if (!dependency) continue;
            set.MergeFrom(*dependency);
            if (std::find(merged.begin(), merged.end(), name) != merged.end()) continue;
            for (size_t k = 0; k < dependency->GetDependencyCount(); ++k) {
                const ZUN::CObjectId& further = dependency->GetDependency(k);
                // A dependency that leads back to the set being filled is no loss, as the set
                // holds its own resources already.
                bool named = further == id;
                for (size_t j = 0; j < set.GetDependencyCount() && !named; ++j) named = set.GetDependency(j) == further;
                if (named || !FindSetMutable(further)) continue;
                m_buildWarnings.push_back("resource set " + nameOf(id) + " takes \"" + nameOf(name) +
                                          "\" before that has taken \"" + nameOf(further) + "\", whose resources it misses: name \"" +
                                          nameOf(further) + "\" in its DenpendsOn");
            }
        }
        merged.push_back(id);
    }
}

ResourceSet* SetManager::FindSetMutable(const ZUN::CObjectId& id)
{
    auto it = std::lower_bound(m_sets.begin(), m_sets.end(), id,
                               [](const auto& e, const ZUN::CObjectId& key) { return e.first < key; });
    return it != m_sets.end() && it->first == id ? &it->second : nullptr;
}

// Shares the binary search with the mutable variant; the cast is harmless because the search
// modifies nothing. Null for an unknown id.
const ResourceSet* SetManager::FindSet(const ZUN::CObjectId& id) const
{
    return const_cast<SetManager*>(this)->FindSetMutable(id);
}

// Takes the first operation that has this set as both its source and its target; operations
// between two different sets are passed over. Without such an operation, or without a description,
// the answer is the intersection.
ZUN::CObjectId SetManager::GetOperatorName(const ZUN::CObjectId& setId) const
{
    if (!m_description) return kIntersection;
    for (const OperationMetadata& op : m_description->m_aOperations) {
        if (op.m_oFrom != setId || op.m_oTo != setId) continue;
        for (const OperatorEntry& e : kOperators)
            if (e.name == op.m_oOperator) return e.function ? e.name : kIntersection;
        // A name of no entry selects the end entry, which has no function.
        return kIntersection;
    }
    return kIntersection;
}

SetManager::Operator SetManager::ChooseOperator(const ZUN::CObjectId& setId) const
{
    const ZUN::CObjectId name = GetOperatorName(setId);
    for (const OperatorEntry& e : kOperators)
        if (e.name == name && e.function) return e.function;
    return &Intersection;
}

// Zero when no set is current, so StartRequest then finds no room for a new load.
uint32_t SetManager::MaximumOf(const TypePath& path) const
{
    return m_pCurrentSet ? m_pCurrentSet->GetMultiplicity(path).second : 0;
}

// Needs an entry for exactly this path; a shorter entry that merely begins the path does not make
// it cached.
bool SetManager::IsCached(const TypePath& path) const
{
    const ResourceInSet* e = m_pCurrentSet ? m_pCurrentSet->FindExact(path) : nullptr;
    return e && e->removeBehaviour == kCache;
}

std::vector<SetManager::ResourceRequest>::iterator SetManager::FindPendingIt(const ZUN::CObjectId& type,
                                                                              const ZUN::CObjectId& id)
{
    return std::find_if(m_pending.begin(), m_pending.end(),
                        [&](const ResourceRequest& r) { return r.GetType() == type && r.resourceId.id == id; });
}

// Returns false, with nothing changed, for an unknown set or before Initialize has set a manager.
// True means the change was worked out and the collection queued, not that every request could be
// started.
bool SetManager::RequestSet(const ZUN::CObjectId& setId, const SetParameterList& parameters)
{
    const ResourceSet* set = FindSet(setId);
    if (!set || !m_pGraphics) return false;
    ScopedCriticalSection guard(m_lock);

    // Sets that ask for a minimum get default requests up to it.
    SetParameterList defaults;
    for (const ResourceInSet& e : set->GetEntries()) {
        if (e.path.size() != 1) continue;
        const ZUN::CObjectId& type = e.path.front();
        // Loaded instances and given parameters both count towards the minimum. With a minimum of
        // 3, one instance present and one parameter of that type, one default request is added.
        int64_t missing = int64_t(e.minimum) - int64_t(CountInstances(e.path));
        for (const SetParameter& p : parameters)
            if (p.typeId == type) --missing;
        for (; missing > 0; --missing) defaults.push_back(SetParameter{type, ResourceParams()});
    }
    // Set before the requests are resolved: ResolveRequest, MaximumOf and IsCached read their
    // limits from the current set.
    m_pCurrentSet = set;

    RequestList requests;
    requests.reserve(parameters.size() + defaults.size());
    KeepList keep;
    TypePath path;
    // The caller's requests are resolved before the defaults. Neither list may change from here
    // until the requests are started, since plain requests keep pointers to the parameters in
    // them.
    const SetParameterList* lists[] = {&parameters, &defaults};
    for (const SetParameterList* list : lists) {
        for (const SetParameter& p : *list) {
            path.assign(1, p.typeId);
            ResolveRequest(path, p.params, 1, requests, keep);
        }
    }

    const Operator op = ChooseOperator(setId);
    // The types in use now, loaded or still pending, against the types requested. The set's
    // operator first chooses the types to keep, and for a kept type it is applied again to the
    // instance ids.
    IdList typesA;
    for (auto& g : m_tracker.GetGroups())
        if (!g.items.empty()) typesA.push_back(g.key);
    for (const ResourceRequest& r : m_pending)
        if (!Contains(typesA, r.GetType())) typesA.push_back(r.GetType());
    IdList typesB;
    for (const ResourceRequest& r : requests)
        if (!Contains(typesB, r.GetType())) typesB.push_back(r.GetType());
    IdList kept;
    op(typesA, typesB, kept);

    std::vector<std::pair<ZUN::CObjectId, ResourceId>> removals;
    IdList first, second, out;
    first.reserve(requests.size() + m_pending.size());
    second.reserve(requests.size());
    out.reserve(requests.size() + m_pending.size());
    for (const ZUN::CObjectId& type : typesA) {
        Tracker::Group* group = m_tracker.FindGroup(type);
        const ResourceInSet* entry = m_pCurrentSet->FindByType(type);
        if (entry) {
            unsigned wantedNew = 0;
            for (const ResourceRequest& r : requests)
                if (r.wanted && r.HasPath(entry->path)) ++wantedNew;
            // When the present instances and the new ones fit together, nothing of the type is
            // released: with a maximum of 4, two present and two new ones stay side by side, while
            // a third new one sends the type on to the operator. Cached types skip the operator
            // whatever their count.
            if (uint64_t(CountInstances(entry->path)) + wantedNew <= MaximumOf(entry->path) ||
                entry->removeBehaviour == kCache) {
                // The files of what stays join the keep list, so that releasing another resource
                // which shares them does not take them along.
                if (group)
                    for (const auto& item : group->items) CollectResourceFiles(item.id, keep);
                continue;
            }
        }
        // A type the operator drops loses the instances and pending works whose path the new set
        // does not cover; covered ones stay.
        if (!Contains(kept, type)) {
            if (group)
                for (const auto& item : group->items)
                    if (!HasPrefixIn(m_pCurrentSet, item.typePath)) removals.emplace_back(type, item.id);
            for (auto it = m_pending.begin(); it != m_pending.end();) {
                if (it->GetType() != type || HasPrefixIn(m_pCurrentSet, it->typePath)) {
                    ++it;
                    continue;
                }
                // A work that can no longer be cancelled will still report to OnWorkDone, so its
                // entry stays with `wanted` cleared and the result is dealt with there.
                if (m_pWorker->CancelWork(it->workId)) {
                    it = m_pending.erase(it);
                } else {
                    it->wanted = false;
                    ++it;
                }
            }
            continue;
        }
        // For a kept type the operator decides per instance. Under the intersection, loaded {a, b}
        // against requested {b, c} keeps b and queues a for removal.
        second.clear();
        for (const ResourceRequest& r : requests)
            if (r.GetType() == type) second.push_back(r.resourceId.id);
        if (group) {
            first.clear();
            out.clear();
            for (const auto& item : group->items) first.push_back(item.id.id);
            op(first, second, out);
            for (const auto& item : group->items) {
                if (Contains(out, item.id.id)) CollectResourceFiles(item.id, keep);
                else removals.emplace_back(type, item.id);
            }
        }
        first.clear();
        out.clear();
        for (const ResourceRequest& r : m_pending)
            if (r.GetType() == type) first.push_back(r.resourceId.id);
        op(first, second, out);
        // Runs over the copied ids because ReleaseTracked may erase from m_pending. The index of
        // -1 does not matter here: the pending entry is found by its id.
        for (const ZUN::CObjectId& id : first)
            if (!Contains(out, id)) ReleaseTracked(type, {id, -1}, true);
    }

    // Removals wait until this point because types later in the loop can still add to the keep
    // list; releasing earlier could drop a file that one of them uses.
    if (!removals.empty()) {
        std::sort(keep.begin(), keep.end(), Less);
        keep.erase(std::unique(keep.begin(), keep.end()), keep.end());
        for (const auto& [type, id] : removals) {
            DetachKeptFiles(id, keep);
            ReleaseTracked(type, id, true);
        }
    }

    // Started from the back: the components a request adds are listed behind it, so they are
    // queued before the resource that is built from them.
    for (size_t i = requests.size(); i-- > 0;) StartRequest(requests[i]);

    // Queued on each successful set change, even when nothing was removed. Nobody is told when it
    // completes, as no completion is set.
    WorkingThread::WorkRequest<int, ResourcesManager> collect;
    const int none = 0;
    collect.workTypeId = CollectFilesWork::kTypeId;
    collect.pTarget = &m_pGraphics->GetResourcesManager();
    collect.pParams = &none;
    collect.priority = 10;
    m_pWorker->AddWork(collect);
    return true;
}

// Adds the files a request needs that are already in the cache, for its components too. Files not
// loaded yet give an invalid handle and are left out. ResolveRequest calls this at each level, so
// nested files can appear more than once until RequestSet removes duplicates.
void SetManager::CollectKeepFiles(const ZUN::CObjectId& type, const ResourceParams& params, KeepList& keep)
{
    const ResourceTypeEntry* entry = m_pGraphics->FindTypeEntry(type, &params);
    if (entry) {
        for (const FileEntry& f : SelectFiles(*entry, &params)) {
            const FileHandle h = m_pGraphics->GetResourcesManager().FindFile(ZUN::CObjectId(std::string_view(f.path)));
            if (!h.IsInvalid()) keep.push_back(h);
        }
    }
    for (size_t i = 0; i < params.GetSubRequestCount(); ++i) {
        const ResourceParams::SubRequest& sub = params.GetSubRequestAt(i);
        if (sub.request) CollectKeepFiles(sub.typeId, *sub.request, keep);
    }
}

// Adds the request and then, depth first, its components, and returns the id chosen for it, which
// the parent stores in its own parameters. `path` holds the types from the outermost request down
// to this one; it must not be empty and is restored before returning. An unknown type yields an
// empty id and adds nothing.
ResourceId SetManager::ResolveRequest(TypePath& path, const ResourceParams& params, uint64_t multiplicity,
                                      RequestList& requests, KeepList& keep)
{
    const ZUN::CObjectId type = path.back();
    const ResourceTypeEntry* entry = m_pGraphics->FindTypeEntry(type, &params);
    if (!entry) return ResourceId{};
    CollectKeepFiles(type, params, keep);
    // Limits multiply down the path: a parent allowed 2 times with a component allowed 3 times
    // each gives 6. The cap keeps a limited count below the UINT64_MAX that stands for unbounded.
    // A path without an entry inherits its parent's count.
    if (const ResourceInSet* e = m_pCurrentSet->FindExact(path))
        multiplicity = e->maximum == kUnbounded ? UINT64_MAX : std::min<uint64_t>(multiplicity * e->maximum, UINT64_MAX / 2);

    ResourceRequest request;
    request.resourceId = {ChooseInstance(*entry, type, params, multiplicity, requests), -1};
    if (path.size() == 1) request.type = path[0];
    else request.typePath = path;
    // A request with components gets the ids they resolve to written in, so it is copied
    // now; a plain one is read from the caller's list until it is started.
    if (params.GetSubRequestCount() != 0) request.params = params;
    else request.source = &params;
    // An index rather than a reference, because the recursion below appends to the list and may
    // move its elements.
    size_t index = requests.size();
    bool listed = false;
    for (size_t i = 0; i < requests.size(); ++i) {
        // The same id under the same path is one request, however often it is asked for. Its
        // components are still resolved, but their ids are not written in again.
        if (requests[i].resourceId.id == request.resourceId.id && requests[i].HasPath(path)) {
            index = i;
            listed = true;
            break;
        }
    }
    if (!listed) requests.push_back(std::move(request));
    const ResourceId id = requests[index].resourceId;

    for (size_t i = 0; i < params.GetSubRequestCount(); ++i) {
        const ResourceParams::SubRequest& sub = params.GetSubRequestAt(i);
        if (!sub.request) continue;
        path.push_back(sub.typeId);
        const ResourceId subId = ResolveRequest(path, *sub.request, multiplicity, requests, keep);
        path.pop_back();
        // Written after the component is resolved, since the component's id is known only then.
        // The parameters are this request's own copy, so the caller's stay unchanged.
        if (!listed) requests[index].params.SetSubRequestResourceId(i, subId.id);
    }
    return id;
}

// Numbered instances are for types without key parameters and components, where several requests
// would otherwise get the same id. Anything else, or a count of at most 1, uses index 0.
ZUN::CObjectId SetManager::ChooseInstance(const ResourceTypeEntry& entry, const ZUN::CObjectId& type,
                                          const ResourceParams& params, uint64_t multiplicity,
                                          const RequestList& requests)
{
    if (entry.keyParamIds.empty() && entry.componentTypeIds.empty() && multiplicity > 1) {
        // An unbounded count needs no more indices than there are ids already taken.
        const Tracker::Group* group = m_tracker.FindGroup(type);
        const uint64_t taken = (group ? group->items.size() : 0) + m_pending.size() + requests.size();
        // Among one more index than there are ids in use, one must be free. With 2 loaded, 1
        // pending and 1 already requested, 5 candidates suffice; a maximum of 3 tries 3. If these
        // are taken, the id of index 0 is returned.
        const uint64_t last = std::min(multiplicity, taken + 1);
        for (uint64_t index = 1; index <= last; ++index) {
            const ZUN::CObjectId id = m_pGraphics->MakeResourceId(type, &params, unsigned(index));
            if (m_tracker.FindItem(type, id)) continue;
            if (std::any_of(m_pending.begin(), m_pending.end(),
                            [&](const ResourceRequest& r) { return r.resourceId.id == id; }))
                continue;
            if (std::any_of(requests.begin(), requests.end(),
                            [&](const ResourceRequest& r) { return r.resourceId.id == id; }))
                continue;
            return id;
        }
    }
    return m_pGraphics->MakeResourceId(type, &params, 0);
}

// The caller must hold m_lock: the work is queued before its entry reaches m_pending, and the lock
// keeps OnWorkDone from looking for the entry in between. True means that a resource was newly
// tracked or a work queued; false covers both a request already served and one that could not
// start.
bool SetManager::StartRequest(ResourceRequest& request)
{
    const ZUN::CObjectId type = request.GetType();
    auto pending = FindPendingIt(type, request.resourceId.id);
    if (pending != m_pending.end()) {
        // Takes back an earlier release: a work that could not be cancelled is wanted again, so
        // its result will be kept.
        pending->wanted = true;
        return false;
    }
    if (m_tracker.FindItem(type, request.resourceId.id)) return false;
    // The parameters and path are read from the request from here on, so it has to own them before
    // this point.
    request.Materialize();
    // Already loaded but not tracked: it needs no work, just a tracker entry and the reference
    // that ReleaseTracked gives back.
    if (m_pGraphics->ContainsResource(request.resourceId)) {
        request.stamp = m_stamp++;
        m_tracker.AddItem(type, {request.resourceId, request.params, request.typePath, request.stamp});
        m_pGraphics->AcquireResource(request.resourceId);
        return true;
    }
    const ResourceTypeEntry* entry = m_pGraphics->FindTypeEntry(type, &request.params);
    if (!entry) return false;
    // A full type refuses the request unless it is cached; then the oldest instance is released to
    // make room.
    if (CountInstances(request.typePath) >= MaximumOf(request.typePath)) {
        if (!IsCached(request.typePath)) return false;
        ReleaseOldest(type);
    }
    const uint64_t workType =
        entry->workClassId.IsEmpty() ? GraphicResourceManagerBase::kLoadFilesWorkId.Get64() : entry->workClassId.Get64();
    auto* target = dynamic_cast<IGameGraphicResourceManager*>(m_pGraphics);
    if (!target) return false;
    ResourceWorkParams params;
    params.resource = request.resourceId;
    params.typeId = type;
    params.request = request.params;
    WorkingThread::WorkRequest<ResourceWorkParams, IGameGraphicResourceManager> work;
    work.workTypeId = workType;
    work.pTarget = target;
    work.pParams = &params;
    work.priority = 0;
    work.pCompletion = &m_completion;
    const uint32_t workId = m_pWorker->AddWork(work);
    if (workId == WorkingThread::kInvalidWorkId) return false;
    request.workId = workId;
    // Stamps grow with each start, and the lowest one marks the oldest instance. The stamp is
    // taken when the work is queued, so age does not depend on when loading ends.
    request.stamp = m_stamp++;
    request.wanted = true;
    if (FindPendingIt(type, request.resourceId.id) == m_pending.end()) m_pending.push_back(request);
    return true;
}

void SetManager::OnWorkDone(unsigned workId, WorkingThread::eWorkResult result)
{
    ScopedCriticalSection guard(m_lock);
    auto it = std::find_if(m_pending.begin(), m_pending.end(),
                           [&](const ResourceRequest& r) { return r.workId == workId; });
    // A work without an entry was cancelled or handled before, and its report is ignored.
    if (it == m_pending.end()) return;
    const ZUN::CObjectId type = it->GetType();
    if (result == WorkingThread::eWorkFailed) {
        // Moved out and erased before the tracker is told, so the failed request is no longer
        // pending when the notification runs.
        const ResourceRequest failed = std::move(*it);
        m_pending.erase(it);
        m_tracker.NotifyFailed(type, failed.params);
        return;
    }
    // The request is still in m_pending here, so for an uncached type it counts itself: with a
    // maximum of 2, one loaded instance and this one make 2, which is not over.
    bool add = it->wanted && !IsOverCapacity(*it);
    // For a cached type the finished load is added even if it is no longer wanted. ReleaseOldest
    // may release nothing, for instance at the minimum, and the resource is added all the same.
    if (!add && IsCached(it->typePath)) {
        // Releasing may erase pending requests: find ours again after it.
        const ZUN::CObjectId id = it->resourceId.id;
        ReleaseOldest(type);
        it = FindPendingIt(type, id);
        if (it == m_pending.end()) return;
        add = true;
    }
    ResourceRequest done = std::move(*it);
    m_pending.erase(it);
    if (add) {
        // A work that answered success without registering leaves nothing to track.
        if (!m_pGraphics->AcquireResource(done.resourceId)) return;
        m_tracker.AddItem(type, {done.resourceId, std::move(done.params), std::move(done.typePath), done.stamp});
        return;
    }
    // The result is not wanted: files that tracked resources also use are detached from it first,
    // and then it is unloaded.
    KeepList keep;
    for (auto& g : m_tracker.GetGroups())
        for (const auto& item : g.items) CollectResourceFiles(item.id, keep);
    for (const FileHandle& h : keep) m_pGraphics->DetachFileFromTree(done.resourceId, h);
    UnloadResource(done.resourceId);
}

// Handles a pending request first, without looking at `force` or the minimum. For a loaded one
// without `force`, a minimum of 2 refuses the release at two instances and allows it at three.
bool SetManager::ReleaseTracked(const ZUN::CObjectId& type, const ResourceId& id, bool force)
{
    ScopedCriticalSection guard(m_lock);
    auto pending = FindPendingIt(type, id.id);
    if (pending != m_pending.end()) {
        if (m_pWorker->CancelWork(pending->workId)) m_pending.erase(pending);
        else pending->wanted = false;
        return true;
    }
    TrackerHelper::GroupItem* item = m_tracker.FindItem(type, id.id);
    if (!item) return false;
    const ResourceInSet* entry = m_pCurrentSet ? m_pCurrentSet->FindByType(type) : nullptr;
    if (entry && !force && entry->minimum >= CountInstances(TypePath{type})) return false;
    // Copied before the item is removed: `item`, and the `id` argument when ReleaseOldest calls,
    // refer to the tracker entry that RemoveItem takes away.
    const ResourceId resourceId = item->id;
    m_tracker.RemoveItem(type, resourceId.id);
    for (auto& g : m_tracker.GetGroups())
        if (m_tracker.FindItem(g.key, resourceId.id)) return false;
    m_pGraphics->ReleaseResource(resourceId);
    return UnloadResource(resourceId);
}

// Scans for the lowest stamp. Released without force, so the set's minimum still holds and the
// call may leave everything in place.
void SetManager::ReleaseOldest(const ZUN::CObjectId& type)
{
    Tracker::Group* group = m_tracker.FindGroup(type);
    if (!group || group->items.empty()) return;
    const TrackerHelper::GroupItem* oldest = &group->items.front();
    for (const auto& item : group->items)
        if (item.stamp < oldest->stamp) oldest = &item;
    ReleaseTracked(type, oldest->id, false);
}

// Loaded instances are counted by the last type of the path, whatever path they were loaded under;
// pending ones need the same full path and must still be wanted. For cached paths pending works
// are left out.
unsigned SetManager::CountInstances(const TypePath& path)
{
    ScopedCriticalSection guard(m_lock);
    if (path.empty()) return 0;
    const Tracker::Group* group = m_tracker.FindGroup(path.back());
    unsigned count = group ? unsigned(group->items.size()) : 0;
    if (IsCached(path)) return count;
    for (const ResourceRequest& r : m_pending)
        if (r.wanted && SamePathOf(r.typePath, path)) ++count;
    return count;
}

// Compares with the largest maximum among the path's endings. For {a, b, c} these are {a, b, c},
// {b, c} and {c}; with maxima 0, 2 and 4, a count of 4 fits and 5 is over.
bool SetManager::IsOverCapacity(const ResourceRequest& request)
{
    const unsigned count = CountInstances(request.typePath);
    uint32_t largest = 0;
    for (size_t drop = 0; drop < request.typePath.size(); ++drop) {
        const TypePath shorter(request.typePath.begin() + ptrdiff_t(drop), request.typePath.end());
        largest = std::max(largest, MaximumOf(shorter));
    }
    return largest < count;
}

// Removes the resource and then, recursively, the children nothing references any more. A resource
// that is unknown or still referenced is left alone and gives false, so a child shared with
// another user survives its parent.
bool SetManager::UnloadResource(const ResourceId& id)
{
    if (!m_pGraphics->IsInitialized()) return false;
    ScopedCriticalSection guard(m_pGraphics->GetLock());
    Resource* resource = m_pGraphics->FindResource(id);
    if (!resource || resource->IsReferenced()) return false;
    m_pGraphics->RemoveResource(resource->GetResourceId());
    // The child ids are noted before Unload, while the resource still lists its children, and are
    // looked up again by id afterwards.
    std::vector<ResourceId> children;
    for (size_t i = 0; i < resource->GetChildCount(); ++i) children.push_back(resource->GetChild(i)->GetResourceId());
    resource->Unload();
    for (const ResourceId& child : children) UnloadResource(child);
    MemDeleteObject(resource);
    return true;
}

// Gives up the tracker's reference while the files are detached and takes it back afterwards, so
// that the release in ReleaseTracked finds the count it expects.
void SetManager::DetachKeptFiles(const ResourceId& id, const KeepList& keep)
{
    m_pGraphics->ReleaseResource(id);
    for (const FileHandle& h : keep) m_pGraphics->DetachFileFromTree(id, h);
    m_pGraphics->AcquireResource(id);
}

// Appends the valid file handles of the resource and its descendants. Duplicates are not filtered,
// and an unknown id adds nothing.
void SetManager::CollectResourceFiles(const ResourceId& id, KeepList& out)
{
    ScopedCriticalSection guard(m_pGraphics->GetLock());
    const Resource* resource = m_pGraphics->FindResource(id);
    if (!resource) return;
    for (size_t i = 0; i < resource->GetFileCount(); ++i)
        if (!resource->GetFileAt(i).handle.IsInvalid()) out.push_back(resource->GetFileAt(i).handle);
    for (size_t i = 0; i < resource->GetChildCount(); ++i) CollectResourceFiles(resource->GetChild(i)->GetResourceId(), out);
}

// Appends to `out` without clearing it and answers how many were added.
size_t SetManager::GetTrackedResources(const ZUN::CObjectId& type, std::vector<ResourceId>& out)
{
    ScopedCriticalSection guard(m_lock);
    const Tracker::Group* group = m_tracker.FindGroup(type);
    if (!group) return 0;
    for (const auto& item : group->items) out.push_back(item.id);
    return group->items.size();
}

// Looks at loaded resources first, then at pending ones. The pointer refers into the tracker or
// m_pending, and the lock is gone on return, so it must not be kept across a change to either.
const ResourceParams* SetManager::GetRequestParams(const ZUN::CObjectId& type, const ResourceId& id)
{
    ScopedCriticalSection guard(m_lock);
    if (const TrackerHelper::GroupItem* item = m_tracker.FindItem(type, id.id)) return &item->request;
    auto pending = FindPendingIt(type, id.id);
    return pending != m_pending.end() ? &pending->params : nullptr;
}

size_t SetManager::GetPendingCount()
{
    ScopedCriticalSection guard(m_lock);
    return m_pending.size();
}

// The result points into a vector, so a request added or erased later can invalidate it.
const SetManager::ResourceRequest* SetManager::FindPending(const ZUN::CObjectId& type, const ZUN::CObjectId& id)
{
    ScopedCriticalSection guard(m_lock);
    auto it = FindPendingIt(type, id);
    return it != m_pending.end() ? &*it : nullptr;
}

} // namespace ResourceManagement
