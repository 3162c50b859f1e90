// The saved status of everything the player unlocks (locked, unlocked, completed, mastered,
// bought ...), the academy challenges' form with their best time, the wrappers that hold one
// array of them, and the status queries of the academy's current challenge table.
#pragma once
#include <cstdint>

#include "libs/genericlib/GrowableArray.h"
#include "libs/genericlib/Metadata.h"
#include "libs/genericlib/ObjectId.h"
#include "libs/genericlib/TypeDescriptor.h"

namespace GameData {

enum class UnlockStatus : int32_t {
    None = -1,
    Locked = 0,
    Unlocked = 2,
    UnlockedAndNotified = 4,
    UnlockedAndChecked = 8,
    Bought = 16,
    Completed = 32,
    Mastered = 64,
    PutIntoPriceList = 128,
};
const ZUN::Metadata::XmlEnum* GetXmlEnum(UnlockStatus);

class UnlockableObject {
public:
    virtual const ZUN::TypeDescriptor& GetTypeDescriptor() const;
    virtual ~UnlockableObject() = default;
    uint64_t GetClassId() const;

    UnlockStatus Status = UnlockStatus::Locked;
    ZUN_METADATA_DECLARE(UnlockableObject);
};

// An academy challenge: its status, the time to beat the academy pages show and the best time.
class UnlockableChallengeObject : public UnlockableObject {
public:
    const ZUN::TypeDescriptor& GetTypeDescriptor() const override;
    float TimeToBeat = 0.0f; // not saved: copied from the database at start
    float Record = 0.0f;     // seconds
    ZUN_METADATA_DECLARE(UnlockableChallengeObject);
};

struct UnlockableObjectWrapper {
    ZUN::CGrowableArray<UnlockableObject> Array;
    ZUN_METADATA_DECLARE(UnlockableObjectWrapper);
};

struct UnlockableChallengeObjectWrapper {
    ZUN::CGrowableArray<UnlockableChallengeObject> Array;
    ZUN_METADATA_DECLARE(UnlockableChallengeObjectWrapper);
};

struct ChallengesStats {
    struct ChallengeStatus {
        UnlockStatus Status = UnlockStatus::Locked;
        ZUN_METADATA_DECLARE(ChallengeStatus);
    };
    ZUN::CGrowableArray<ChallengeStatus> ChallengesStatus;
    ZUN_METADATA_DECLARE(ChallengesStats);
};

// The program's current challenge table (set and cleared by the configuration owning it).
void SetCurrentChallengeTable(UnlockableChallengeObjectWrapper* table);
UnlockableChallengeObjectWrapper* GetCurrentChallengeTable();

// One challenge's status in the current table; a key the database lacks addresses the first
// entry. Without a table the queries answer false or 0 and the setters do nothing.
bool IsChallengeLocked(const ZUN::CObjectId& challenge);
bool IsChallengeUnlocked(const ZUN::CObjectId& challenge);
bool IsChallengeChecked(const ZUN::CObjectId& challenge);
// Completed or mastered.
bool IsChallengeCompleted(const ZUN::CObjectId& challenge);
bool IsChallengeMastered(const ZUN::CObjectId& challenge);
void SetChallengeUnlocked(const ZUN::CObjectId& challenge);
void SetChallengeCompleted(const ZUN::CObjectId& challenge);
void SetChallengeMastered(const ZUN::CObjectId& challenge);
float GetChallengeRecord(const ZUN::CObjectId& challenge);
void SetChallengeRecord(const ZUN::CObjectId& challenge, float record);
float GetChallengeValue(const ZUN::CObjectId& challenge);

// A challenge category's challenges: the entries that follow those of every category the
// database lists before it. False without a table, without the category or its challenges.
bool IsAnyChallengeUnlocked(const ZUN::CObjectId& category);
bool IsAnyChallengeLocked(const ZUN::CObjectId& category);
// False once a challenge is merely unlocked; otherwise whether any is past locked.
bool IsCategoryCleared(const ZUN::CObjectId& category);

} // namespace GameData
