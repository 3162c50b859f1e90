/*
 * Records pairs of class id and sub id under a lock, and recognises an object as a world by
 * looking up its class id.
 */
#include "libs/renderlib/world/WorldClassTable.h"

#include "platform/engine/Object.h"
#include "libs/genericlib/CriticalSection.h"

namespace RenderLib {

namespace {

constexpr size_t kMaxPairs = 32;

struct Table {
    uint32_t pairs[kMaxPairs][2] = {};
    size_t count = 0;
    CriticalSection lock;
};

Table& GetTable()
{
    // Built on first use, so registrations made during static initialisation find it ready.
    static Table table;
    return table;
}

} // namespace

void RegisterWorldClassId(uint32_t classId, uint32_t subId)
{
    Table& t = GetTable();
    ScopedCriticalSection hold(t.lock);
    for (size_t i = 0; i < t.count; ++i)
        if (t.pairs[i][0] == classId && t.pairs[i][1] == subId) return;
    // Once 32 pairs are held, a new one is dropped without notice.
    if (t.count >= kMaxPairs) return;
    t.pairs[t.count][0] = classId;
    t.pairs[t.count][1] = subId;
    ++t.count;
}

ZUN::Object* AsRegisteredWorld(ZUN::Object* object)
{
    if (!object) return nullptr;
    const uint32_t id = object->GetClassId();
    Table& t = GetTable();
    ScopedCriticalSection hold(t.lock);
    // Only a pair with sub id 0 counts; a class registered solely under another sub id gives null.
    for (size_t i = 0; i < t.count; ++i)
        if (t.pairs[i][0] == id && t.pairs[i][1] == 0) return object;
    return nullptr;
}

size_t GetRegisteredWorldClassCount()
{
    Table& t = GetTable();
    ScopedCriticalSection hold(t.lock);
    return t.count;
}

} // namespace RenderLib
