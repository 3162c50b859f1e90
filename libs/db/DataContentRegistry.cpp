// The registry of named data-content lists.
#include "libs/db/DataContentRegistry.h"

#include <string_view>

#include "libs/genericlib/CriticalSection.h"
#include "libs/genericlib/SortedIdMap.h"

namespace {

// The lock guards the map: the functions below hold it for each lookup or change of lists.
struct Registry {
    Registry() { lock.Init(); }
    CriticalSection lock;
    SortedIdMap<IDataContentList*> lists;
};

Registry& GetRegistry()
{
    // Made on the first call and never deleted, so a list destroyed late in the program's end can
    // still unregister.
    static Registry* s_registry = new Registry;
    return *s_registry;
}

// A pack names files relative to its own folder: no root, drive or ".." part.
bool IsContainedPath(std::string_view path)
{
    if (path.empty() || path[0] == '/' || path[0] == '\\') return false;
    // A colon in second place marks a drive, so "C:pack.xml" is refused even without a slash.
    if (path.size() >= 2 && path[1] == ':') return false;
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find_first_of("/\\", start);
        if (end == std::string_view::npos) end = path.size();
        // Whole parts are compared: "a/../b" fails at its second part, while "a..b" passes as an
        // ordinary name.
        if (path.substr(start, end - start) == "..") return false;
        start = end + 1;
    }
    return true;
}

} // namespace

bool RegisterDataContentList(const ZUN::CObjectId& nameId, IDataContentList* list)
{
    Registry& r = GetRegistry();
    ScopedCriticalSection guard(r.lock);
    // InsertOrAssign would replace an existing entry, so the name is checked first, under the same
    // lock.
    if (!list || r.lists.Contains(nameId)) return false;
    return r.lists.InsertOrAssign(nameId, list).second;
}

void UnregisterDataContentList(const ZUN::CObjectId& nameId, const IDataContentList* list)
{
    Registry& r = GetRegistry();
    ScopedCriticalSection guard(r.lock);
    IDataContentList** found = r.lists.Get(nameId);
    // A list whose registration was refused must not remove the entry of the list that holds the
    // name.
    if (found && *found == list) r.lists.Erase(nameId);
}

IDataContentList* FindDataContentList(const ZUN::CObjectId& nameId)
{
    Registry& r = GetRegistry();
    // The lock covers the lookup alone; the list has to outlive the caller's use of the pointer.
    ScopedCriticalSection guard(r.lock);
    IDataContentList** found = r.lists.Get(nameId);
    return found ? *found : nullptr;
}

bool LoadDataContentPackage(const ZUN::CObjectId& nameId, const char* path, const ZUN::CObjectId& packageId,
                            ZUN::TString* error)
{
    IDataContentList* list = FindDataContentList(nameId);
    if (!list) {
        if (error) *error = "no list is registered under that name";
        return false;
    }
    if (!path || !IsContainedPath(path)) {
        if (error) *error = "the path is absolute or leaves its folder";
        return false;
    }
    return list->LoadPackage(path, packageId, error);
}

void UnloadDataContentPackage(const ZUN::CObjectId& nameId, const ZUN::CObjectId& packageId)
{
    if (IDataContentList* list = FindDataContentList(nameId)) list->UnloadPackage(packageId);
}
