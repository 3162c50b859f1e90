// The academies the database reads from "Data\DB\DB_ChallengesTests.xml": one per root child
// "Academy", keyed by the challenge category it belongs to, each listing the objective tests
// that unlock the category's challenges. The academy mode keeps the test of the challenge
// it starts.
#pragma once
#include "game/gamedata/config/ChallengeTest.h"
#include "libs/db/IChallengeTestTable.h"
#include "libs/genericlib/GrowableArray.h"

class CXR_XmlElement;

namespace DB {
struct ChallengeCategory;
}

namespace GameData {

class ChallengeTestTable : public DB::IChallengeTestTable {
public:
    ChallengeTestTable() = default;
    ~ChallengeTestTable() override;
    ChallengeTestTable(const ChallengeTestTable&) = delete;
    ChallengeTestTable& operator=(const ChallengeTestTable&) = delete;

    bool Load(const char* path, const DB::ChallengeList& challenges, ZUN::TString* reason) override;
    // Replaces the academies by those of the document's root. A test whose "Item" names no
    // challenge of `challenges` would unlock the first challenge in its place: it is
    // refused (reported with the refused values) and the academy keeps its other tests.
    // False, with the table as it was, when there is no root.
    bool Read(const CXR_XmlElement* root, const DB::ChallengeList& challenges, ZUN::TString* reason);

    size_t GetCount() const { return m_aAcademies.Count(); }
    const AcademyRecord* GetAt(size_t index) const { return index < m_aAcademies.Count() ? m_aAcademies[index] : nullptr; }
    // The first academy with that key; null.
    const AcademyRecord* Find(const ZUN::CObjectId& key) const;

private:
    void Clear();

    ZUN::CGrowableArray<AcademyRecord*> m_aAcademies; // owned
};

// The table of the database the queries read, when it has one of this kind.
const ChallengeTestTable* GetChallengeTestTable();

} // namespace GameData

namespace DB {

// The academy of that key in the queried database's challenge tests; null.
const GameData::AcademyRecord* FindAcademy(const ZUN::CObjectId& key);
// The academy that belongs to the challenge category (the one keyed by the category's id).
const GameData::AcademyRecord* FindChallengeTestOfCategory(const ChallengeCategory& category);

} // namespace DB
