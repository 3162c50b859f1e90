// The academies' objective tests of "Data\DB\DB_ChallengesTests.xml". A test unlocks an
// academy challenge in the player's challenge table, which the game data keeps, so the game
// data gives the database the kind of table it reads them into; without one the file is
// not read.
#pragma once
#include "platform/engine/String.h"

namespace DB {

class ChallengeList;

class IChallengeTestTable {
public:
    virtual ~IChallengeTestTable() = default;
    // Reads the file; false with the reason when it could not be read, the table then
    // holding what it held. A test that names no challenge of `challenges` (the database's,
    // read before) is refused and reported, the rest is kept.
    virtual bool Load(const char* path, const ChallengeList& challenges, ZUN::TString* reason) = 0;
};

// Makes an empty table with the engine allocator (the database frees it).
using ChallengeTestTableMaker = IChallengeTestTable* (*)();
// The maker every database made from now on takes; null: databases without a table.
void SetChallengeTestTableMaker(ChallengeTestTableMaker maker);
ChallengeTestTableMaker GetChallengeTestTableMaker();

} // namespace DB
