/*
 * Keeps the unlock states reachable by member name and answers questions about academy challenges
 * from one shared table. That table is a borrowed pointer which must be set before the queries can
 * find anything. A challenge key is turned into its position in the database's list, and that
 * position picks the table entry, so both must keep the same order. Category queries instead add
 * up the sizes of the preceding categories to find where their run of entries starts.
 */
#include "game/gamedata/config/UnlockableObject.h"

#include "game/gamedata/reflection/TypeDescriptors.h"
#include "libs/db/ChallengeRecords.h"
#include "libs/db/Queries.h"

namespace GameData {

// The unnamed argument only selects this overload by its type. The table is static, so the
// returned pointer stays valid.
const ZUN::Metadata::XmlEnum* GetXmlEnum(UnlockStatus)
{
    // Repeats the names and numbers of UnlockStatus by hand, so a change to the enum has to be
    // made here too.
    static const ZUN::Metadata::XmlEnumItem kItems[] = {
        {"None", -1},           {"Locked", 0},      {"Unlocked", 2},  {"UnlockedAndNotified", 4}, {"UnlockedAndChecked", 8},
        {"Bought", 16},         {"Completed", 32},  {"Mastered", 64}, {"PutIntoPriceList", 128}};
    static const ZUN::Metadata::XmlEnum kTable(kItems);
    return &kTable;
}

const ZUN::TypeDescriptor& UnlockableObject::GetTypeDescriptor() const { return kUnlockableObjectType; }
// Not virtual itself, but it asks the virtual GetTypeDescriptor, so a challenge object reached
// through its base still gives its own id.
uint64_t UnlockableObject::GetClassId() const { return StructIdOf(GetTypeDescriptor()); }
const ZUN::TypeDescriptor& UnlockableChallengeObject::GetTypeDescriptor() const { return kUnlockableChallengeObjectType; }

ZUN_METADATA_DEFINE(UnlockableObject, "GameData::UnlockableObject")
{
    c.StructId(StructIdOf(kUnlockableObjectType));
    c.StructIdProperty("ClassID");
    // Computed on each read; there is no field behind this name.
    c.Getter("ClassID", &UnlockableObject::GetClassId);
    c.Member("Status", &UnlockableObject::Status);
}

ZUN_METADATA_DEFINE(UnlockableChallengeObject, "GameData::UnlockableChallengeObject")
{
    // Status is registered by the parent; only the struct id and the record are added here.
    c.Parent<UnlockableObject>().StructId(StructIdOf(kUnlockableChallengeObjectType));
    c.Member("Record", &UnlockableChallengeObject::Record);
}

ZUN_METADATA_DEFINE(UnlockableObjectWrapper, "GameData::UnlockableObjectWrapper")
{
    c.Member("Array", &UnlockableObjectWrapper::Array);
}

ZUN_METADATA_DEFINE(UnlockableChallengeObjectWrapper, "GameData::UnlockableChallengeObjectWrapper")
{
    c.Member("Array", &UnlockableChallengeObjectWrapper::Array);
}

ZUN_METADATA_DEFINE(ChallengesStats::ChallengeStatus, "GameData::ChallengesStats::ChallengeStatus")
{
    c.Member("Status", &ChallengesStats::ChallengeStatus::Status);
}

ZUN_METADATA_DEFINE(ChallengesStats, "GameData::ChallengesStats")
{
    c.Member("ChallengesStatus", &ChallengesStats::ChallengesStatus);
}

namespace {

// Not owned: nothing here deletes it, and it is dereferenced whenever it is not null, so it must
// be reset before the wrapper goes away.
UnlockableChallengeObjectWrapper* g_currentChallenges = nullptr;

// The challenge's running index in the database's list; 0 for a key it lacks.
size_t IndexOf(const ZUN::CObjectId& challenge)
{
    // A null database record is passed over but still counts as a position, which keeps later
    // indices in step with the table.
    for (size_t i = 0; i < DB::GetChallengeCount(); ++i)
        if (const DB::Challenge* c = DB::GetChallenge(i); c && c->m_oId.IsEqual(challenge)) return i;
    return 0;
}

// The challenge's entry in the current table; null without a table or past its end.
UnlockableChallengeObject* EntryOf(const ZUN::CObjectId& challenge)
{
    if (!g_currentChallenges) return nullptr;
    const size_t index = IndexOf(challenge);
    // An empty table gives null even for an unknown key, since index 0 is already past its end.
    return index < g_currentChallenges->Array.Count() ? &g_currentChallenges->Array[index] : nullptr;
}

// Compares for equality although the values look like flags: a completed challenge does not count
// as unlocked. Without an entry every status answers false, even Locked, whereas ForEachInCategory
// reads a missing entry as locked.
bool HasStatus(const ZUN::CObjectId& challenge, UnlockStatus status)
{
    const UnlockableChallengeObject* entry = EntryOf(challenge);
    return entry && entry->Status == status;
}

// Replaces the old status without ranking the two, so setting a mastered challenge to completed
// leaves it completed only.
void SetStatus(const ZUN::CObjectId& challenge, UnlockStatus status)
{
    if (UnlockableChallengeObject* entry = EntryOf(challenge)) entry->Status = status;
}

// Calls `visit` with the status of each challenge of the category (an entry past the end of
// a short table reads as locked) until it answers false. False when nothing was visited.
template <typename F>
bool ForEachInCategory(const ZUN::CObjectId& category, F visit)
{
    if (!g_currentChallenges) return false;
    // Position of the category's first challenge. With categories of 10, 8 and 12 challenges the
    // third starts at 18, and its challenge k = 2 reads entry 20. This holds only while the table
    // runs category after category in database order.
    size_t first = 0;
    for (size_t i = 0; i < DB::GetChallengeCategoryCount(); ++i) {
        const DB::ChallengeCategory* c = DB::GetChallengeCategory(i);
        if (!c) continue;
        if (!c->m_oId.IsEqual(category)) {
            first += c->m_aChallenge.Count();
            continue;
        }
        const auto& table = g_currentChallenges->Array;
        for (size_t k = 0; k < c->m_aChallenge.Count(); ++k) {
            const size_t at = first + k;
            if (!visit(at < table.Count() ? table[at].Status : UnlockStatus::Locked)) break;
        }
        // Depends on the category's size alone, so it is true even when the visitor stopped early.
        return c->m_aChallenge.Count() > 0;
    }
    return false;
}

} // namespace

void SetCurrentChallengeTable(UnlockableChallengeObjectWrapper* table) { g_currentChallenges = table; }
UnlockableChallengeObjectWrapper* GetCurrentChallengeTable() { return g_currentChallenges; }

bool IsChallengeLocked(const ZUN::CObjectId& challenge) { return HasStatus(challenge, UnlockStatus::Locked); }
bool IsChallengeUnlocked(const ZUN::CObjectId& challenge) { return HasStatus(challenge, UnlockStatus::Unlocked); }
bool IsChallengeChecked(const ZUN::CObjectId& challenge) { return HasStatus(challenge, UnlockStatus::UnlockedAndChecked); }
bool IsChallengeCompleted(const ZUN::CObjectId& challenge)
{
    return HasStatus(challenge, UnlockStatus::Completed) || HasStatus(challenge, UnlockStatus::Mastered);
}
bool IsChallengeMastered(const ZUN::CObjectId& challenge) { return HasStatus(challenge, UnlockStatus::Mastered); }
void SetChallengeUnlocked(const ZUN::CObjectId& challenge) { SetStatus(challenge, UnlockStatus::Unlocked); }
void SetChallengeCompleted(const ZUN::CObjectId& challenge) { SetStatus(challenge, UnlockStatus::Completed); }
void SetChallengeMastered(const ZUN::CObjectId& challenge) { SetStatus(challenge, UnlockStatus::Mastered); }

float GetChallengeRecord(const ZUN::CObjectId& challenge)
{
    const UnlockableChallengeObject* entry = EntryOf(challenge);
    // 0 is also a new entry's record, so the result does not tell a missing entry from a challenge
    // without a time.
    return entry ? entry->Record : 0.0f;
}

void SetChallengeRecord(const ZUN::CObjectId& challenge, float record)
{
    if (UnlockableChallengeObject* entry = EntryOf(challenge)) entry->Record = record;
}

float GetChallengeValue(const ZUN::CObjectId& challenge)
{
    const UnlockableChallengeObject* entry = EntryOf(challenge);
    return entry ? entry->TimeToBeat : 0.0f;
}

bool IsAnyChallengeUnlocked(const ZUN::CObjectId& category)
{
    bool any = false;
    // The comparison is made first, then stored in any and negated: the walk stops at the first
    // match with any true, and otherwise ends with it false.
    ForEachInCategory(category, [&](UnlockStatus s) { return !(any = s == UnlockStatus::Unlocked); });
    return any;
}

bool IsAnyChallengeLocked(const ZUN::CObjectId& category)
{
    bool any = false;
    // Entries beyond a short table are visited as locked, so they make this true.
    ForEachInCategory(category, [&](UnlockStatus s) { return !(any = s == UnlockStatus::Locked); });
    return any;
}

// Completed, locked gives true; locked, locked gives false; completed, unlocked gives false. Any
// status other than Locked and Unlocked counts as past locked, including UnlockedAndChecked.
bool IsCategoryCleared(const ZUN::CObjectId& category)
{
    bool unlocked = false, pastLocked = false;
    ForEachInCategory(category, [&](UnlockStatus s) {
        // One unlocked challenge settles the answer, so the walk ends here.
        if (s == UnlockStatus::Unlocked) return !(unlocked = true);
        if (s != UnlockStatus::Locked) pastLocked = true;
        return true;
    });
    return !unlocked && pastLocked;
}

} // namespace GameData
